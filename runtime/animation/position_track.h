// Anchored positions animated by a state's keys (runtime-internal).
#pragma once

#include <vector>

#include "platform/animator.h"

namespace vd::runtime {

// The position at clip time `t` of keys sorted by time: the first key's before it, the last
// key's after it, on the straight line between the two keys around `t` otherwise.
Vec2 SamplePosition(const std::vector<AnimatorController::PositionKey>& keys, double t);

// Moves the RectTransform beside the animator to where state `s` puts it after `time`
// seconds in the state (a looping state starts over each pass); nothing without keys.
void ApplyPosition(GameObject& go, const AnimatorController::State& s, double time);

}  // namespace vd::runtime
