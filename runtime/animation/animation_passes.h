// The animation phase of the frame, in a fixed order: animators, then skeletons, then
// the objects that follow bones (runtime-internal).
#pragma once

namespace vd::runtime {

enum class AnimationPass { Animators = 0, Skeletons = 1, BoneFollowers = 2 };

// Runs `step` with the scaled frame time in the frame's animation phase, after the steps
// of earlier passes. Each pass holds one step.
void SetAnimationPass(AnimationPass pass, void (*step)(double dt));

}  // namespace vd::runtime
