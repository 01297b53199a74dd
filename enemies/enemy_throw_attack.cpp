/*
 * Throws a physics body when a player is within a circle. CheckPlayer and AllowAction are the
 * tests to make first, Action stamps the cool-down, and Throw creates the grenade and pushes it.
 * Throw makes neither test, so it launches whenever it is called.
 */
#include "enemies/enemy_throw_attack.h"

#include <cmath>

#include "core/sound_manager.h"
#include "platform/device.h"
#include "platform/time.h"

namespace vd {

// With lastShoot at its default of 0, the first throw also waits until the clock has passed
// throwRate.
bool EnemyThrowAttack::AllowAction() {
    return throwRate < Time::time() - lastShoot;
}

// The circle reaches both sides alike, so no facing is needed here.
bool EnemyThrowAttack::CheckPlayer() {
    const GameObject* from = checkPoint ? checkPoint.get() : gameObject();
    return Physics2D::OverlapCircle(Vec2(from->transform().position()), radiusDetectPlayer,
                                    targetPlayer.value) != nullptr;
}

void EnemyThrowAttack::Action() {
    // Without a grenade there is nothing to cool down from.
    if (_Grenade) lastShoot = Time::time();
}

void EnemyThrowAttack::Throw(bool isFacingRight) {
    if (const GameObject* original = _Grenade.get()) {
        const Vec3 at =
            throwPosition ? throwPosition->transform().position() : transform().position();
        GameObject* grenade = Instantiate(original, at, Quat::identity());
        // Measured anticlockwise from the right, so 170 points left and slightly up.
        const float angle = isFacingRight ? angleThrow : 170.0f;
        grenade->transform().setRotation(Quat::AngleZ(angle));
        if (Rigidbody2D* body = grenade->GetComponent<Rigidbody2D>()) {
            // A new force for each throw varies where the grenades land. At 60 degrees a force of
            // 300 becomes a push of about (150, 260).
            const float f = Random::Range(throwForceMin, throwForceMax);
            const float rad = angle * kDeg2Rad;
            body->AddForce(Vec2{std::cos(rad), std::sin(rad)} * f);
            // The cosine gives the spin its sign: with addTorque 100, 60 degrees yields 50 and 170
            // degrees about -98, so the grenade turns the other way when thrown left.
            body->AddTorque(std::cos(rad) * addTorque);
        }
    }
    // Outside the test above, so the sound plays even when no grenade is set.
    SoundManager::PlaySfx(soundAttack, soundAttacksVol);
}

VD_REGISTER_COMPONENT(EnemyThrowAttack, Behaviour) {
    using C = EnemyThrowAttack;
    b.field("angleThrow", &C::angleThrow);
    b.field("throwForceMin", &C::throwForceMin);
    b.field("throwForceMax", &C::throwForceMax);
    b.field("addTorque", &C::addTorque);
    b.field("throwRate", &C::throwRate);
    b.field("throwPosition", &C::throwPosition);
    b.field("_Grenade", &C::_Grenade);
    b.field("soundAttack", &C::soundAttack);
    b.field("soundAttacksVol", &C::soundAttacksVol);
    b.field("lastShoot", &C::lastShoot);
    b.field("targetPlayer", &C::targetPlayer);
    b.field("checkPoint", &C::checkPoint);
    b.field("radiusDetectPlayer", &C::radiusDetectPlayer);
    b.field("isAttacking", &C::isAttacking);
    b.op("AllowAction", &C::AllowAction);
    b.op("CheckPlayer", &C::CheckPlayer);
    b.op("Action", &C::Action);
    b.op("Throw", &C::Throw);
}

}  // namespace vd
