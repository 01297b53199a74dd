// Clip lengths of an animator's controller.
#pragma once

#include <string>

#include "platform/animator.h"

namespace vd {

class AnimationHelper {
  public:
    // Seconds of the controller's first clip named `animName`; 0 when the animator is missing
    // or not ready, or no clip has that name.
    static float getAnimationLength(Animator* animator, const std::string& animName);
};

}  // namespace vd
