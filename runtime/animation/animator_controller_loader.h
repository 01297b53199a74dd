// Reading animator controllers from data (runtime-internal).
#pragma once

#include <memory>
#include <string>

#include "platform/animator.h"
#include "platform/value.h"

namespace vd::runtime {

// Builds controller `name` from its parsed file; on failure nullptr and `error` says what
// and where. The file:
//   {"parameters": [{"name": N, "type": "bool"|"float"|"int"|"trigger", "default": V}],
//    "defaultState": STATE (the first state when absent),
//    "states": [{"name": N, "clip": CLIP, "length": SECONDS, "loop": B, "speed": S,
//                "events": [{"time": SECONDS, "op": OPERATION, "arg": V}],
//                "anchoredPosition": [{"time": SECONDS, "value": [X, Y]}],
//                "transitions": [TRANSITION]}],
//    "anyState": [TRANSITION with "canTransitionToSelf": B]}
//   TRANSITION: {"to": STATE, "exitTime": NORMALIZED,
//                "conditions": [{"param": N, "mode": MODE, "value": NUMBER}]}
//   MODE: "true", "false" (bool), "trigger", "greater", "less", "equals", "notEqual" (number)
std::shared_ptr<AnimatorController> LoadAnimatorController(const Value& json,
                                                           const std::string& name,
                                                           std::string& error);

// Makes the data folder's animators/NAME.json files the assets of kind "controller".
void RegisterControllerAssets();

}  // namespace vd::runtime
