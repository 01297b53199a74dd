/*
 * Each activation schedules one deactivation, timed by the clip length, and gives the object a new
 * scale and sprite. Awake has to store the scale first, because OnEnable overwrites it and takes
 * the depth from oriSize.
 */
#include "core/anim_disable_auto.h"

#include "core/animation_helper.h"
#include "platform/device.h"

namespace vd {

void AnimDisableAuto::Awake() {
    oriSize = transform().localScale();
}

void AnimDisableAuto::OnEnable() {
    if (!anim) anim = GetComponent<Animator>();
    // Drops a timer left from an earlier activation, which could otherwise hide the reused object
    // too early.
    CancelInvoke();
    Invoke(&AnimDisableAuto::Disable, AnimationHelper::getAnimationLength(anim.get(), clipName));
    // The axes are drawn separately, so the proportions vary too: the defaults allow 0.5 by 1.
    const float x = Random::Range(minScale.x, maxScale.x);
    const float y = Random::Range(minScale.y, maxScale.y);
    transform().setLocalScale({x, y, oriSize.z});
    if (SpriteRandom && !RandomSprite.empty())
        SpriteRandom->sprite =
            RandomSprite[Random::Range(0, static_cast<int>(RandomSprite.size()))];
}

void AnimDisableAuto::Disable() {
    gameObject()->SetActive(false);
}

VD_REGISTER_COMPONENT(AnimDisableAuto, Behaviour) {
    b.field("anim", &AnimDisableAuto::anim);
    b.field("clipName", &AnimDisableAuto::clipName);
    b.field("minScale", &AnimDisableAuto::minScale);
    b.field("maxScale", &AnimDisableAuto::maxScale);
    b.field("RandomSprite", &AnimDisableAuto::RandomSprite);
    b.field("SpriteRandom", &AnimDisableAuto::SpriteRandom);
    b.field("oriSize", &AnimDisableAuto::oriSize);
}

}  // namespace vd
