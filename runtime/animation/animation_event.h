// Animation events: an operation called by name on the components of an object
// (runtime-internal).
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/value.h"

namespace vd::runtime {

// Calls operation `op` on every component of `go` that declares it, with `argument` when it is
// not null. A component whose operation takes no argument is called without it; components
// without the operation, or whose arguments do not convert, are skipped in silence.
void SendAnimationEvent(GameObject* go, const std::string& op, const Value& argument);

}  // namespace vd::runtime
