/*
 * Moves a pooled shot each frame, runs down its lifetime and ends it. Update flies the shot along
 * Direction until the counter set in OnEnable runs out; then the shot either ends or, with both
 * Explosion and CanGoBackOwner set, homes in on Owner. Collisions, being shot down and a plain
 * timeout go through DestroyProjectile, which places the effect, deactivates the object given by
 * Ending and plays the sound. A shot that gets back to its owner is deactivated without either.
 */
#include "enemies/simple_projectile.h"

#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "core/spawn_system_helper.h"
#include "platform/time.h"

namespace vd {

void SimpleProjectile::OnEnable() {
    timeToLiveCounter = timeToLive;
}

void SimpleProjectile::Start() {
    if (NormalFX) NormalFX->SetActive(!Explosion);
    if (DartFX) DartFX->SetActive(Explosion);
    // Once per object: a pooled shot starts once, however often it is reused.
    if (GameManager* gm = GameManager::Instance.get()) gm->listeners.emplace_back(this);
}

void SimpleProjectile::Update() {
    // A halted shot loses no lifetime either, since the countdown comes after this return.
    if (isStop) return;
    if (!destroyParent) destroyParent = gameObject();
    const float dt = Time::deltaTime();
    timeToLiveCounter -= dt;
    if (timeToLiveCounter <= 0) {
        if (Explosion && CanGoBackOwner)
            comeBackToPlayer = true;
        else
            DestroyProjectile();
    }
    if (!comeBackToPlayer) {
        // InitialVelocity.x is added to the direction before scaling: Direction (1, 0) with 0.5 at
        // Speed 3 and dt 0.02 moves 1.5 * 3 * 0.02 = 0.09.
        transform().Translate(Vec3((Direction + Vec2{InitialVelocity.x, 0}) * Speed * dt), true);
        return;
    }
    GameObject* owner = Owner.get();
    if (!owner) return;
    Transform& t = destroyParent->transform();
    const Vec2 from(t.position());
    const Vec2 to(owner->transform().position());
    const float step = Speed * dt;
    const Vec2 gap = to - from;
    const float d = gap.magnitude();
    // Landing on the owner once it is within one step avoids overshoot, and also the division by a
    // zero gap.
    t.setPosition(Vec3(d <= step ? to : from + gap / d * step));
    // Measured from the shot itself, although destroyParent is the object being moved.
    if (Vec2::Distance(Vec2(transform().position()), to) < 0.26f) Ending()->SetActive(false);
}

void SimpleProjectile::OnCollideTakeDamage(Collider2D*, ICanTakeDamage* receiver) {
    const float d = NewDamage != 0 ? NewDamage : static_cast<float>(Damage);
    receiver->TakeDamage(d, Vec2{}, Vec2(transform().position()), Owner.get(), BODYPART::NONE,
                         nullptr);
    DestroyProjectile();
}

void SimpleProjectile::OnCollideOther(Collider2D*) {
    SoundManager::PlaySfx(soundHitNothing, soundHitNothingVolume);
    DestroyProjectile();
}

void SimpleProjectile::TakeDamage(float, Vec2, Vec2, GameObject*, BODYPART,
                                  std::shared_ptr<WeaponEffect>) {
    // Null will do here because OnCollideOther never reads its collider.
    OnCollideOther(nullptr);
}

void SimpleProjectile::DestroyProjectile() {
    if (DestroyEffect)
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(DestroyEffect.get(), true))
            fx->transform().setPosition(transform().position() + Vec3{0, 0.1f, 0});
    Ending()->SetActive(false);
    SoundManager::PlaySfx(soundHitEnemy, soundHitEnemyVolume);
}

VD_REGISTER_COMPONENT(SimpleProjectile, Projectile) {
    using C = SimpleProjectile;
    b.field("Damage", &C::Damage);
    b.field("DestroyEffect", &C::DestroyEffect);
    b.field("pointToGivePlayer", &C::pointToGivePlayer);
    b.field("timeToLive", &C::timeToLive);
    b.field("newBulletImage", &C::newBulletImage);
    b.field("soundHitEnemy", &C::soundHitEnemy);
    b.field("soundHitEnemyVolume", &C::soundHitEnemyVolume);
    b.field("soundHitNothing", &C::soundHitNothing);
    b.field("soundHitNothingVolume", &C::soundHitNothingVolume);
    b.field("ExplosionObj", &C::ExplosionObj);
    b.field("NormalFX", &C::NormalFX);
    b.field("DartFX", &C::DartFX);
    b.field("destroyParent", &C::destroyParent);
    b.field("timeToLiveCounter", &C::timeToLiveCounter);
    b.field("comeBackToPlayer", &C::comeBackToPlayer);
    b.field("isStop", &C::isStop);
    b.op("TakeDamage", &C::TakeDamage);
    b.op("DestroyProjectile", &C::DestroyProjectile);
    DeclareListenerOps(b);
}

}  // namespace vd
