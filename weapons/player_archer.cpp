/*
 * Turns a shot into a short sequence: look at the aim point, wait a frame, search a launch angle
 * from the fire bone, look along that angle, wait again, then release the arrows and start the
 * reload. Update applies the stored damage upgrades to weaponEffect, the record the shots use.
 * Facing is read from the archer's rotation and decides both which targets are refused and how
 * look points are mirrored.
 */
#include "weapons/player_archer.h"

#include <cmath>

#include "core/sound_manager.h"
#include "platform/store.h"

namespace vd {

// Half a degree of slack absorbs rounding: 179.7 passes, 179 does not.
bool Player_Archer::isFacingRight() const {
    const Vec3 e = transform().eulerAngles();
    return std::fabs(std::fabs(e.y) - 180.0f) < 0.5f;
}

void Player_Archer::Start() {
    if (SkeletonAnimation* s = skeleton.get()) fireBoneBone = s->FindBone(fireBone);
    PlayerShooter::Start();
}

void Player_Archer::Update() {
    if (!weaponEffect) return;
    // The change is written into the record itself, so without the flag it would repeat each
    // frame: 10, 30, 90.
    if (isIncreaseDamage && Store::GetInt("isIncreasesArcher", 0) > 1) {
        isIncreaseDamage = false;
        weaponEffect->normalDamageMin *= 3;
        weaponEffect->normalDamageMax *= 3;
    }
    if (isIncreaseDamagePoison && Store::GetInt("isIncreasesPoison", 0) > 1) {
        isIncreaseDamagePoison = false;
        weaponEffect->poisonDamagePerSec *= 10;
    }
}

bool Player_Archer::RefusesAim(Vec2) const {
    if (!onlyShootTargetInFront) return false;
    return isTargetRight != isFacingRight();
}

Vec2 Player_Archer::FirePosition() {
    SkeletonAnimation* s = skeleton.get();
    if (s && fireBoneBone) return Vec2(fireBoneBone->GetWorldPosition(s->transform()));
    return Vec2(transform().position());
}

void Player_Archer::Look(Vec3 at) {
    if (PlayerSetIKPosition* ik = playerSetIKPosition.get()) ik->SetAnimIK(at);
}

Routine Player_Archer::ShotCo() {
    const Vec3 me = transform().position();
    Vec3 offset = Vec3(AimPoint()) - me;
    // Mirrors the look point about the archer: at x = 2 with an aim point at x = 5, the offset 3
    // becomes -3 and the look point lies at x = -1.
    if (isFacingRight()) offset.x = -offset.x;
    Look(me + offset);
    co_await NextFrame{};

    const Vec2 from = FirePosition();
    const AimingResult aim = SearchAngle(from);
    if (!aim.found) {
        isAvailable = true;
        co_return;
    }
    Vec2 look = AngleToVector2(aim.angle) * 10;
    if (isFacingRight()) look.x = -look.x;
    const Vec2 lookAt = Vec2(transform().position()) + look;
    Look(Vec3(lookAt));
    co_await NextFrame{};

    if (Animator* a = anim.get()) a->SetTrigger("shoot");
    if (weaponEffect) {
        // Chosen anew at each shot, so an ability that has ended falls back to normal.
        weaponEffect->effectType = ability == ARCHER_ABILITY::FREEZE   ? WEAPON_EFFECT::FREEZE
                                   : ability == ARCHER_ABILITY::POSION ? WEAPON_EFFECT::POISON
                                                                       : WEAPON_EFFECT::NORMAL;
    }
    // For an aim of 40 degrees, one arrow leaves at 41.5, two at 43 and 41.5, three at 44.5, 43
    // and 41.5.
    if (numberArrow == ARCHER_FIRE_ARROWS::TRIPLE) Release(from, aim.angle + 4.5f);
    if (numberArrow != ARCHER_FIRE_ARROWS::ONE) Release(from, aim.angle + 3.0f);
    Release(from, aim.angle + 1.5f);
    SoundManager::PlaySfx(soundShoot, soundShootVolume);
    TraceFire();
    StartCoroutine(ReloadCo());
}

void Player_Archer::OnReloading() {
    if (Animator* a = anim.get()) a->SetBool("isLoading", true);
}

void Player_Archer::OnReloaded() {
    if (Animator* a = anim.get()) a->SetBool("isLoading", false);
}

void Player_Archer::Victory() {
    if (Animator* a = anim.get()) a->SetBool("victory", true);
}

VD_REGISTER_COMPONENT(Player_Archer, PlayerShooter) {
    using C = Player_Archer;
    b.field("playerSetIKPosition", &C::playerSetIKPosition);
    b.field("fireBone", &C::fireBone);
    b.field("skeleton", &C::skeleton);
    b.field("anim", &C::anim);
    b.field("isIncreaseDamagePoison", &C::isIncreaseDamagePoison);
    // The casts pick between two overloads; the setter's body is empty, so writes leave the facing
    // as the rotation gives it.
    b.property("isFacingRight", static_cast<bool (C::*)() const>(&C::isFacingRight),
               static_cast<void (C::*)(bool)>(&C::isFacingRight));
}

}  // namespace vd
