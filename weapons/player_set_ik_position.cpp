/*
 * Holds an offset from the object's own position and writes it into one skeleton bone whenever the
 * skeleton runs its UpdateLocal callbacks, so a SetAnimIK call shows only at the next such pass.
 */
#include "weapons/player_set_ik_position.h"

#include "platform/input.h"
#include "platform/render.h"

namespace vd {

void PlayerSetIKPosition::SetAnimIK(Vec3 pos) {
    // Plain subtraction, with the object's rotation and scale left out: a point at (5, 3) seen
    // from (2, 1) gives (3, 2).
    targetPosition = pos - transform().position();
}

void PlayerSetIKPosition::SetAnimIK() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 p = cam->ScreenToWorldPoint(Vec3(Input::pointerPosition()));
    targetPosition = p - transform().position();
}

void PlayerSetIKPosition::Start() {
    SkeletonAnimation* s = skeletonAnimation.get();
    if (!s) return;
    bone = s->FindBone(boneName);
    // Runs after the animation posed the bones, so the animation never overrides the aim.
    s->UpdateLocal.Add([this](SkeletonAnimation& sk) { UpdateLocal(sk); }, this);
}

void PlayerSetIKPosition::UpdateLocal(SkeletonAnimation&) {
    if (!bone) return;
    bone->x = targetPosition.x;
    bone->y = targetPosition.y;
}

VD_REGISTER_COMPONENT(PlayerSetIKPosition, Behaviour) {
    using C = PlayerSetIKPosition;
    b.field("boneName", &C::boneName);
    b.field("targetPosition", &C::targetPosition);
    b.field("skeletonAnimation", &C::skeletonAnimation);
    b.op("SetAnimIK", static_cast<void (C::*)(Vec3)>(&C::SetAnimIK));
}

}  // namespace vd
