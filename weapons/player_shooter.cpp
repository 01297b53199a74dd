/*
 * Keeps a current target for a shooting unit, turns a shot request into a launch, and times the
 * reload. TargetingCo, started by Start, loops without end and refreshes autoShootPoint each frame
 * while its target lasts. Shoot checks and records the request, then hands over to the virtual
 * ShotCo, for which SearchAngle, Release and ReloadCo are the building blocks. Shoot clears
 * isAvailable and ReloadCo sets it again, so a ShotCo has to run the reload, or set the flag
 * itself, before another shot is accepted.
 */
#include "weapons/player_shooter.h"

#include <cmath>

#include "core/global_value.h"
#include "core/sound_manager.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/trace.h"

namespace vd {

Vec2 PlayerShooter::AngleToVector2(float degree) {
    const float rad = degree * kDeg2Rad;
    return {std::cos(rad), std::sin(rad)};
}

float PlayerShooter::Vector2ToAngle(Vec2 v) {
    return std::atan2(v.y, v.x) * 57.29578f;
}

void PlayerShooter::Start() {
    extraForce = force * GlobalValue::LongShootExtra();
    // The bonus comes from the base force: a multiplier of 0.2 on 25 gives extraForce 5 and force
    // 30.
    force = force + extraForce;
    StartCoroutine(TargetingCo());
}

Routine PlayerShooter::TargetingCo() {
    for (;;) {
        target = nullptr;
        // Every scan waits a frame first; without this the `continue` for an empty field would
        // spin forever inside one frame.
        co_await NextFrame{};
        const float x = transform().position().x;
        SmartEnemyGrounded* nearest = nullptr;
        float nearestGap = 99999;
        for (Collider2D* c : Physics2D::OverlapCircleAll(Vec2(transform().position()), 100)) {
            // The enemies switch their own box off for their ray-cast movement, so a
            // collider counts through its nearest enemy above it (a body part's enemy).
            auto* e = c->gameObject()->GetComponentInParent<SmartEnemyGrounded>();
            // A dying enemy stays on the field a few seconds; it is no target any more.
            if (!e || e->currentHealth <= 0) continue;
            // Only the horizontal gap counts, so an enemy 3 away in x and 8 higher beats one 4
            // away on the same level. On a tie the first one found stays.
            const float gap = std::fabs(e->transform().position().x - x);
            if (gap < nearestGap) {
                nearestGap = gap;
                nearest = e;
            }
        }
        if (!nearest) continue;
        target = nearest;
        // Sticks with this enemy while it is alive and active, even if another comes closer in the
        // meantime.
        while (target && target->currentHealth > 0 && target->gameObject()->activeInHierarchy()) {
            autoShootPoint = Vec2(target->transform().position());
            co_await NextFrame{};
        }
    }
}

void PlayerShooter::Shoot(bool forceManually, Vec2 point, ARCHER_FIRE_ARROWS number,
                          ARCHER_ABILITY shotAbility) {
    if (!isAvailable || !target) return;
    forceManualShoot = forceManually;
    if (forceManually) forceManualShootPoint = point;
    // AimPoint reads forceManualShoot and its point, so both are stored before this call. They
    // keep their new values even when RefusesAim then declines the shot.
    const Vec2 aim = AimPoint();
    isTargetRight = aim.x > transform().position().x;
    if (RefusesAim(aim)) return;
    numberArrow = number;
    ability = shotAbility;
    // Busy from here: at a low frame rate a second request could come before the release.
    isAvailable = false;
    StartCoroutine(ShotCo());
}

AimingResult PlayerShooter::SearchAngle(Vec2 from) {
    AimingSearch s;
    s.from = from;
    s.aim = AimPoint();
    s.force = force;
    s.fixedStep = Time::fixedDeltaTime();
    s.stepCheck = stepCheck;
    s.stepAngle = stepAngle;
    s.gravityY = Physics2D::gravity().y;
    s.gravityScale = gravityScale;
    s.targetRight = isTargetRight;
    AimingResult r = SearchLaunchAngle(s);
    x1 = r.x1;
    y1 = r.y1;
    return r;
}

void PlayerShooter::Release(Vec2 from, float angle) {
    ArrowProjectile* a = Instantiate(arrow.get(), Vec3(from), Quat::identity());
    // The unit vector is scaled by force, so 90 degrees at force 30 launches at about (0, 30).
    if (a) a->Init(AngleToVector2(angle) * force, gravityScale, weaponEffect);
}

void PlayerShooter::TraceFire() {
    if (Trace::Active()) Trace::Emit("fire", Value::Object().set("unit", gameObject()->name()));
}

Routine PlayerShooter::ReloadCo() {
    isAvailable = false;
    // Both the wait and the loop below count from here: with shootRate 0.5, loading starts after
    // about 0.1 s, OnReloaded follows at 0.5 and the unit is available at 0.6.
    lastShoot = Time::time();
    co_await WaitForSeconds{0.1f};
    OnReloading();
    while (Time::time() < lastShoot + shootRate) co_await NextFrame{};
    OnReloaded();
    co_await WaitForSeconds{0.1f};
    isAvailable = true;
}

VD_REGISTER_COMPONENT(PlayerShooter, Behaviour) {
    using C = PlayerShooter;
    b.field("autoShoot", &C::autoShoot);
    b.field("shootRate", &C::shootRate);
    b.field("force", &C::force);
    b.field("extraForce", &C::extraForce);
    b.field("stepCheck", &C::stepCheck);
    b.field("stepAngle", &C::stepAngle);
    b.field("gravityScale", &C::gravityScale);
    b.field("onlyShootTargetInFront", &C::onlyShootTargetInFront);
    b.field("arrow", &C::arrow);
    b.field("weaponEffect", &C::weaponEffect);
    b.field("soundShootVolume", &C::soundShootVolume);
    b.field("soundShoot", &C::soundShoot);
    b.field("x1", &C::x1);
    b.field("y1", &C::y1);
    b.field("isTargetRight", &C::isTargetRight);
    b.field("lastShoot", &C::lastShoot);
    b.field("numberArrow", &C::numberArrow);
    b.field("ability", &C::ability);
    b.field("isAvailable", &C::isAvailable);
    b.field("isIncreaseDamage", &C::isIncreaseDamage);
    b.field("autoShootPoint", &C::autoShootPoint);
    b.field("forceManualShoot", &C::forceManualShoot);
    b.field("forceManualShootPoint", &C::forceManualShootPoint);
    b.field("target", &C::target);
    b.op("Shoot", &C::Shoot);
    b.op("Victory", &C::Victory);
}

}  // namespace vd
