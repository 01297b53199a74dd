/*
 * Flies one arrow from launch to removal. Init gives it velocity and damage data, physics moves
 * it, and Update turns it along its path and checks the stretch covered since the last frame for a
 * collider. Hit then places the tip on the contact point and chooses one of three reactions: body
 * part, other damageable target, or plain obstacle. All three end in DestroyProjectile, whose
 * coroutine freezes the arrow, may wait, and then removes it. isHit stops Update after contact, so
 * a resting arrow does not strike again.
 */
#include "weapons/arrow_projectile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/battle_hud_link.h"
#include "core/floating_text_link.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "core/spawn_system_helper.h"
#include "core/the_fortrest.h"
#include "enemies/smart_enemy_grounded.h"
#include "platform/device.h"
#include "platform/store.h"
#include "platform/time.h"

namespace vd {

namespace {
constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kMagenta{1, 0, 1, 1};

// Takes the position from the struck object rather than the arrow, so the text appears over the
// enemy wherever the arrow entered.
void ShowAt(const std::string& message, Vec2 offset, Color color, GameObject* owner) {
    FloatingTextLink::ShowText(message, offset, color, Vec2(owner->transform().position()), -1);
}
}  // namespace

void ArrowProjectile::OnEnable() {
    isHit = false;
    timeToLiveCounter = timeToLive;
    // Undoes the Kinematic state that DestroyProjectileCo leaves behind; without it gravity would
    // not bend the flight.
    if (rig) rig->setBodyType(RigidbodyType2D::Dynamic);
}

void ArrowProjectile::Start() {
    // The first line check starts here, so it covers only the path really flown.
    oldPos = Vec2(transform().position());
    if (GameManager* gm = GameManager::Instance.get()) gm->listeners.emplace_back(this);
}

void ArrowProjectile::Init(Vec2 velocityForce, float gravityScale,
                           std::shared_ptr<WeaponEffect> effect) {
    weaponEffect = std::move(effect);
    // Without a body the effect is still stored, but the arrow gets no launch speed.
    if (!rig) return;
    rig->gravityScale = gravityScale;
    rig->setVelocity(velocityForce);
}

void ArrowProjectile::Update() {
    if (isHit) return;
    const Vec2 pos(transform().position());
    // An arrow that did not move has no direction, so it keeps its last rotation.
    if (pos != oldPos) {
        const Vec2 dir = (pos - oldPos).normalized();
        transform().setRotation(Quat::AngleZ(std::atan2(dir.y, dir.x) * kRad2Deg));
    }
    // Checking the whole segment catches thin colliders that lie between two frames: at 25 units
    // per second and 0.02 s a frame, the arrow jumps 0.5 units.
    if (RaycastHit2D hit = Physics2D::Linecast(oldPos, pos, LayerCollision.value)) {
        Hit(hit);
        isHit = true;
    }
    oldPos = pos;
    timeToLiveCounter -= Time::deltaTime();
    // An arrow that struck something in this frame already has its removal under way, so running
    // out of time must not start a second one.
    if (timeToLiveCounter <= 0 && !isHit) DestroyProjectile(0);
}

void ArrowProjectile::Hit(const RaycastHit2D& hit) {
    if (Transform* head = transform().Find("head")) {
        // Shifts the arrow by the offset between its origin and its head, so that the head lands
        // on the contact. With the origin at x 5, the head at 5.4 and a hit at 5.1, the origin
        // moves to 4.7. Update has already turned the arrow, so the offset fits the flight
        // direction.
        const Vec2 p = hit.point + (Vec2(transform().position()) - Vec2(head->position()));
        transform().setPosition({p.x, p.y, 0});
    }
    GameObject* go = hit.gameObject();
    // Body parts are tried first, so an object that offers both interfaces takes the rolled damage
    // and not the unlimited damage of the plain target.
    if (auto* part = go->GetComponent<ICanTakeDamageBodyPart>())
        OnCollideTakeDamageBodyPart(hit.collider, part);
    else if (auto* target = go->GetComponent<ICanTakeDamage>())
        OnCollideTakeDamage(hit.collider, target);
    else
        OnCollideOther(hit.collider);
}

void ArrowProjectile::OnCollideOther(Collider2D* other) {
    DestroyProjectile(3.0f);
    if (parentToHitObject && other) transform().SetParent(&other->transform(), true);
}

void ArrowProjectile::OnCollideTakeDamage(Collider2D*, ICanTakeDamage* target) {
    // The largest float stands in for the weapon's damage, and no effect is passed on.
    target->TakeDamage(std::numeric_limits<float>::max(), Vec2{}, Vec2(transform().position()),
                       Owner.get(), BODYPART::NONE, nullptr);
    DestroyProjectile(0);
}

void ArrowProjectile::OnCollideTakeDamageBodyPart(Collider2D* other, ICanTakeDamageBodyPart* part) {
    const float lo = weaponEffect ? weaponEffect->normalDamageMin : 0;
    const float hi = weaponEffect ? weaponEffect->normalDamageMax : 0;
    // Cuts off the fraction, so a roll of 27.8 deals 27; without a weapon effect the damage is 0.
    const float damage = std::trunc(Random::Range(lo, hi));
    // Held across the call: the part may end the enemy, never the arrow's own object.
    Ref<GameObject> otherObject(other->gameObject());
    part->TakeDamage(damage, force, Vec2(transform().position()), Owner.get(), weaponEffect, 0, 0,
                     0);
    GameObject* hitObject = otherObject.get();
    // The damage may have destroyed the struck object, and then there is nothing to slow, heal
    // from or stick to.
    if (!hitObject) {
        DestroyProjectile(4.0f);
        return;
    }
    if (SmartEnemyGrounded* enemy = hitObject->GetComponentInParent<SmartEnemyGrounded>()) {
        // Multiplies the extra damage of the potions; a missing key gives 1. With 2 stored,
        // Potion2 adds 200 instead of 100.
        const int m = Store::GetInt("isIncreasesWeapons", 1);
        const std::string& name = gameObject()->name();
        // The kind of potion is recognised by the exact object name, including the suffix given to
        // instantiated copies, so renaming a prefab silently drops its extra effect.
        if (name == "Potion1(Clone)") {
            enemy->CheckDamagePerFrame(static_cast<float>(5 * m));
            enemy->multipleSpeed = 0.5f;
            ShowAt("SLOW", {0, 1.0f}, Color::green(), hitObject);
        } else if (name == "Potion2(Clone)" || name == "Potion4(Clone)") {
            const int extra = 100 * m;
            enemy->CheckDamagePerFrame(static_cast<float>(extra));
            ShowAt(std::to_string(extra), {0, 0.75f}, name == "Potion2(Clone)" ? kCyan : kMagenta,
                   hitObject);
        } else if (name == "Potion3(Clone)") {
            enemy->CheckDamagePerFrame(static_cast<float>(50 * m));
            const int heal = 50 * Store::GetInt("lifeStealX", 1);
            ShowAt(std::to_string(heal), {0, 1.0f}, Color::red(), hitObject);
            if (TheFortrest* fortress = TheFortrest::Instance.get()) {
                // The health is capped but the text is not: at 480 of 500 a heal of 50 shows 50
                // and ends at 500.
                fortress->currentHealth = std::min(
                    fortress->currentHealth + static_cast<float>(heal), fortress->maxHealth);
                BattleHudLink::ReportHealth(fortress->currentHealth, fortress->maxHealth);
            }
        }
    }
    DestroyProjectile(4.0f);
    if (parentToHitObject) {
        Transform& into = hitObject->transform();
        const std::string first =
            into.childCount() > 0 ? into.GetChild(0)->gameObject()->name() : std::string();
        // The name of the target's first child picks the special case; a target without children
        // matches none. Here the arrow vanishes at once, without the delay, effect or sound.
        if (first == "Zeus") {
            Remove();
            return;
        }
        // The world position is kept while attaching. The adjustments below use the target's own
        // coordinates, so they must come after this.
        transform().SetParent(&into, true);
        if (first == "Eye") {
            const Vec3 lp = transform().localPosition();
            transform().setLocalPosition({-0.4f, Random::Range(-0.1f, 0.1f), lp.z});
        } else if (first == "Stone") {
            transform().setLocalPosition(transform().localPosition() + Vec3{0.25f, 0, 0});
        }
    }
    if (arrowImage && hitImageBlood) arrowImage->sprite = hitImageBlood;
}

// Damage to the arrow itself only removes it; the amount and source are ignored. This form has no
// delay, the shorter one below asks for 1 second.
void ArrowProjectile::TakeDamage(float, Vec2, Vec2, GameObject*, BODYPART,
                                 std::shared_ptr<WeaponEffect>) {
    DestroyProjectile(0);
}

void ArrowProjectile::TakeDamage(float, Vec2, Vec2, GameObject*, BODYPART) {
    DestroyProjectile(1.0f);
}

void ArrowProjectile::DestroyProjectile(float delay) {
    StartCoroutine(DestroyProjectileCo(delay));
}

Routine ArrowProjectile::DestroyProjectileCo(float delay) {
    if (rig) {
        // Done before the wait, so the arrow rests where it struck instead of falling on during
        // the delay.
        rig->setVelocity(Vec2{});
        rig->setBodyType(RigidbodyType2D::Kinematic);
    }
    // With destroyWhenContact set, the requested delay is ignored.
    if (!destroyWhenContact) co_await WaitForSeconds{delay};
    if (DestroyEffect)
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(DestroyEffect.get(), true))
            fx->transform().setPosition(transform().position());
    SoundManager::PlaySfx(soundHitEnemy, soundHitEnemyVolume);
    Remove();
}

// Arrows are never reused, so a removed one is freed rather than left to pile up over a
// battle; it leaves the listener list first.
void ArrowProjectile::Remove() {
    if (GameManager* gm = GameManager::Instance.get()) gm->RemoveListener(this);
    Destroy(gameObject());
    // Takes the arrow out of play right away; this order relies on the object still being
    // reachable after Destroy.
    gameObject()->SetActive(false);
}

VD_REGISTER_COMPONENT(ArrowProjectile, Projectile) {
    using C = ArrowProjectile;
    b.field("weaponEffect", &C::weaponEffect);
    b.field("hitImageBlood", &C::hitImageBlood);
    b.field("arrowImage", &C::arrowImage);
    b.field("oldPos", &C::oldPos);
    b.field("DestroyEffect", &C::DestroyEffect);
    b.field("timeToLive", &C::timeToLive);
    b.field("timeToLiveCounter", &C::timeToLiveCounter);
    b.field("soundHitEnemy", &C::soundHitEnemy);
    b.field("soundHitEnemyVolume", &C::soundHitEnemyVolume);
    b.field("parentToHitObject", &C::parentToHitObject);
    b.field("destroyWhenContact", &C::destroyWhenContact);
    b.field("isHit", &C::isHit);
    b.field("rig", &C::rig);
    b.field("pointToGivePlayer", &C::pointToGivePlayer);
    b.field("soundHitNothing", &C::soundHitNothing);
    b.field("soundHitNothingVolume", &C::soundHitNothingVolume);
    b.field("ExplosionObj", &C::ExplosionObj);
    b.field("checkTargetDistanceOffset", &C::checkTargetDistanceOffset);
    b.field("checkTargetDistance", &C::checkTargetDistance);
    b.op("Init", &C::Init);
    b.op("DestroyProjectile", &C::DestroyProjectile);
    // The cast picks one of the two overloads, since the bare name would be ambiguous; the form
    // with the weapon effect is the one reachable by name.
    b.op("TakeDamage", static_cast<void (C::*)(float, Vec2, Vec2, GameObject*, BODYPART,
                                               std::shared_ptr<WeaponEffect>)>(&C::TakeDamage));
    DeclareListenerOps(b);
}

}  // namespace vd
