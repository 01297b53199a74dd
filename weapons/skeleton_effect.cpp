/*
 * Plays an animation once, unlooped, each time the object is enabled and deactivates the object
 * after disableTime, so activating it again replays the effect.
 */
#include "weapons/skeleton_effect.h"

namespace vd {

void SkeletonEffect::Awake() {
    skeleton = gameObject()->GetComponent<SkeletonAnimation>();
}

void SkeletonEffect::OnEnable() {
    if (SkeletonAnimation* s = skeleton.get()) s->SetAnimation(0, animationName, false);
    Invoke(&SkeletonEffect::DisableCo, disableTime);
}

void SkeletonEffect::DisableCo() {
    gameObject()->SetActive(false);
}

VD_REGISTER_COMPONENT(SkeletonEffect, Behaviour) {
    using C = SkeletonEffect;
    b.field("animationName", &C::animationName);
    b.field("disableTime", &C::disableTime);
    b.op("DisableCo", &C::DisableCo);
}

}  // namespace vd
