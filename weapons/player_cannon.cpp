/*
 * Fires one projectile per shot from a cannon: a frame's wait, an angle search, a turn of the
 * barrel, another frame, then the release, the muzzle effect and the reload. Update applies the
 * stored damage upgrade once.
 */
#include "weapons/player_cannon.h"

#include "core/sound_manager.h"
#include "core/spawn_system_helper.h"
#include "platform/store.h"

namespace vd {

void Player_Cannon::Update() {
    // The null test comes before the flag is cleared, so the upgrade waits until there is a record
    // to change.
    if (isIncreaseDamage && weaponEffect && Store::GetInt("isIncreasesCannon", 0) > 1) {
        isIncreaseDamage = false;
        weaponEffect->normalDamageMin *= 3;
        weaponEffect->normalDamageMax *= 3;
    }
}

Vec2 Player_Cannon::FirePosition() const {
    return Vec2(firePoint ? firePoint->transform().position() : transform().position());
}

// Cannons have no facing test: a target behind still gets a shot.
Routine Player_Cannon::ShotCo() {
    co_await NextFrame{};
    const Vec2 from = FirePosition();
    const AimingResult aim = SearchAngle(from);
    // Without an angle nothing is fired or reloaded, and the cannon is free again at once.
    if (!aim.found) {
        isAvailable = true;
        co_return;
    }
    if (cannonBody) cannonBody->transform().setRotation(Quat::AngleZ(aim.angle));
    co_await NextFrame{};

    if (Animator* a = anim.get()) a->SetTrigger("fire");
    if (weaponEffect) weaponEffect->effectType = WEAPON_EFFECT::NORMAL;
    // Three degrees above the barrel: aimed at 30, the shot leaves at 33.
    Release(from, aim.angle + 3.0f);
    SoundManager::PlaySfx(soundShoot, soundShootVolume);
    if (startFX)
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(startFX.get(), true))
            fx->transform().setPosition(headPos ? headPos->transform().position()
                                                : Vec3(FirePosition()));
    TraceFire();
    StartCoroutine(ReloadCo());
}

void Player_Cannon::OnReloaded() {
    if (Animator* a = anim.get()) a->SetTrigger("idle");
}

VD_REGISTER_COMPONENT(Player_Cannon, PlayerShooter) {
    using C = Player_Cannon;
    b.field("cannonBody", &C::cannonBody);
    b.field("firePoint", &C::firePoint);
    b.field("headPos", &C::headPos);
    b.field("startFX", &C::startFX);
    b.field("anim", &C::anim);
}

}  // namespace vd
