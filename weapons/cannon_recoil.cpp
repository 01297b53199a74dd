/*
 * Kick sets the time left, and Update turns it into a shrinking offset from the rest position that
 * Awake saved.
 */
#include "weapons/cannon_recoil.h"

#include <algorithm>

#include "platform/time.h"

namespace vd {

void CannonRecoil::Awake() {
    if (GameObject* b = body.get()) rest_ = b->transform().localPosition();
}

void CannonRecoil::Kick() {
    // A duration of zero or less leaves nothing to run, so Update returns without moving the
    // barrel.
    left_ = std::max(duration, 0.0f);
    Update();
}

void CannonRecoil::Update() {
    GameObject* b = body.get();
    if (!b || left_ <= 0) return;
    // Eases out: fast back home at first, gently at the end.
    const float k = duration > 0 ? left_ / duration : 0;
    // With the defaults, halfway gives k = 0.5 and an offset of 0.08 x 0.25 = 0.02.
    b->transform().setLocalPosition(rest_ - Vec3{distance * k * k, 0, 0});
    left_ -= Time::deltaTime();
    if (left_ <= 0) b->transform().setLocalPosition(rest_);
}

VD_REGISTER_COMPONENT(CannonRecoil, Behaviour) {
    using C = CannonRecoil;
    b.field("body", &C::body);
    b.field("distance", &C::distance);
    b.field("duration", &C::duration);
    b.op("Kick", &C::Kick);
}

}  // namespace vd
