/*
 * Guards the clip-length lookup: a null or uninitialized animator is not queried, and callers such
 * as AnimDisableAuto get a delay of 0.
 */
#include "core/animation_helper.h"

#include "platform/reflect.h"

namespace vd {

float AnimationHelper::getAnimationLength(Animator* animator, const std::string& animName) {
    if (!animator || !animator->isInitialized()) return 0;
    return animator->GetClipLength(animName);
}

VD_REGISTER_CLASS(AnimationHelper) {
    b.staticOp("getAnimationLength", &AnimationHelper::getAnimationLength);
}

}  // namespace vd
