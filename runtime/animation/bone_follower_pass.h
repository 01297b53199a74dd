// The step that moves bone followers onto their bones (runtime-internal).
#pragma once

namespace vd::runtime {

// Places every active bone follower, after the skeletons have posed.
void StepBoneFollowers(double dt);

}  // namespace vd::runtime
