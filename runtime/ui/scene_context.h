// Click bindings: the operation a button calls.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/value.h"
#include "runtime/ops.h"

namespace vd::runtime::ui {

using vd::runtime::SceneContext;

// Calls the bound operation; an empty target or unknown operation is skipped quietly, as
// the game stays silent at run time.
void CallBinding(GameObject* target, const std::string& component, const std::string& op,
                 const Value& arg, const LoadContext& ctx);

}  // namespace vd::runtime::ui
