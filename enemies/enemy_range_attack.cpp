/*
 * Fires bursts of pooled shots straight left or right. CheckPlayer and AllowAction tell whether an
 * attack may start, Action raises isAttacking and starts the cool-down, and Shoot starts a
 * coroutine that spaces the shots and then schedules EndAttack. The flag stays up until EndAttack
 * runs.
 */
#include "enemies/enemy_range_attack.h"

#include "core/sound_manager.h"
#include "core/spawn_system_helper.h"
#include "enemies/projectile.h"
#include "platform/time.h"

namespace vd {

void EnemyRangeAttack::Start() {
    // Without a skeleton the bone stays null, and firePosition falls back to the object's own
    // position.
    if (SkeletonAnimation* s = skeletonAnimation.get()) bone = s->FindBone(targetBone);
}

Vec3 EnemyRangeAttack::firePosition() {
    SkeletonAnimation* s = skeletonAnimation.get();
    if (!s || !bone) return transform().position();
    // Worked out afresh on each call through the skeleton's transform, so the muzzle follows the
    // animated bone.
    return bone->GetWorldPosition(s->transform());
}

bool EnemyRangeAttack::AllowAction() {
    return shootingRate < Time::time() - lastShoot;
}

bool EnemyRangeAttack::CheckPlayer(bool isFacingRight) {
    // Stored even when the ray finds nothing. Shots do not read it; they take their side from
    // Shoot's argument.
    dir = isFacingRight ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
    const GameObject* from = checkPoint ? checkPoint.get() : gameObject();
    return static_cast<bool>(Physics2D::Raycast(Vec2(from->transform().position()), Vec2(dir),
                                                detectDistance, enemyLayer.value));
}

void EnemyRangeAttack::Action() {
    isAttacking = true;
    lastShoot = Time::time();
}

void EnemyRangeAttack::Shoot(bool isFacingRight) {
    StartCoroutine(ShootCo(isFacingRight));
}

// The wait follows every shot, the last included. With multiShoot 3 and multiShootRate 0.2, shots
// leave at about 0, 0.2 and 0.4 seconds, the loop ends at 0.6 and EndAttack runs at 1.6.
Routine EnemyRangeAttack::ShootCo(bool isFacingRight) {
    for (int i = 0; i < multiShoot; ++i) {
        SoundManager::PlaySfx(soundShoot, soundShootVolume);
        const float angle = isFacingRight ? 0.0f : 180.0f;
        const Projectile* original = bullet.get();
        GameObject* shot =
            original ? SpawnSystemHelper::GetNextObject(original->gameObject(), false) : nullptr;
        if (Projectile* p = shot ? shot->GetComponent<Projectile>() : nullptr) {
            // Place, turn and initialise the shot before switching it on, so that whatever runs on
            // activation sees this shot's owner and direction and not those of its previous use.
            // The rotation has to be set here because this overload of Initialize leaves it alone.
            shot->transform().setPosition(shootingPoint ? shootingPoint->transform().position()
                                                        : firePosition());
            shot->transform().setRotation(Quat::AngleZ(angle));
            p->Initialize(gameObject(), isFacingRight ? Vec2{1, 0} : Vec2{-1, 0}, Vec2{}, false,
                          damage, damage, 0, Vec2{});
            shot->SetActive(true);
        }
        co_await WaitForSeconds{multiShootRate};
    }
    // Cancels an EndAttack left over from an earlier burst, which would otherwise clear the flag
    // too soon.
    CancelInvoke();
    Invoke(&EnemyRangeAttack::EndAttack, 1);
}

void EnemyRangeAttack::EndAttack() {
    isAttacking = false;
}

VD_REGISTER_COMPONENT(EnemyRangeAttack, Behaviour) {
    using C = EnemyRangeAttack;
    b.field("enemyLayer", &C::enemyLayer);
    b.field("checkPoint", &C::checkPoint);
    b.field("targetBone", &C::targetBone);
    b.field("soundShoot", &C::soundShoot);
    b.field("soundShootVolume", &C::soundShootVolume);
    b.field("shootingPoint", &C::shootingPoint);
    b.field("damage", &C::damage);
    b.field("detectDistance", &C::detectDistance);
    b.field("bullet", &C::bullet);
    b.field("shootingRate", &C::shootingRate);
    b.field("multiShoot", &C::multiShoot);
    b.field("multiShootRate", &C::multiShootRate);
    b.field("lastShoot", &C::lastShoot);
    b.field("GunObj", &C::GunObj);
    b.field("dir", &C::dir);
    b.field("isAttacking", &C::isAttacking);
    b.field("skeletonAnimation", &C::skeletonAnimation);
    b.op("firePosition", &C::firePosition);
    b.op("AllowAction", &C::AllowAction);
    b.op("CheckPlayer", &C::CheckPlayer);
    b.op("Action", &C::Action);
    b.op("Shoot", &C::Shoot);
    b.op("EndAttack", &C::EndAttack);
}

}  // namespace vd
