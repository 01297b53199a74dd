// The input each frame takes, seen and replaced for recording and replaying (runtime-internal).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace vd::runtime {

struct InputEvent {
    enum class Kind { Down, Up, Move, Key };
    Kind kind = Kind::Key;
    Vec2 position;    // pointer events
    std::string key;  // Key

    bool operator==(const InputEvent&) const = default;
};

// Called as each frame samples its input, with what the frame took, in order.
void SetInputTap(std::function<void(const std::vector<InputEvent>&)> tap);
// When set, each frame takes exactly what this gives instead of the queued input, which is
// dropped (a replay ignores the live pointer and keys).
void SetInputFeed(std::function<std::vector<InputEvent>()> feed);

}  // namespace vd::runtime
