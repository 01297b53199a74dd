// Trace events: what the headless driver prints with --trace and what tests watch.
#pragma once

#include <functional>
#include <string>

#include "platform/value.h"

namespace vd {

namespace Trace {
// Emits an event `ev` with extra fields (an object value); "t" and "frame" are added.
void Emit(const std::string& ev, Value fields = Value::Object());
// Whether anyone listens (cheap test before building fields).
bool Active();
// Adds a listener; returns an id for RemoveListener.
int AddListener(std::function<void(const Value& event)> fn);
void RemoveListener(int id);
}  // namespace Trace

}  // namespace vd
