/*
 * Stores what a shot needs to know and sorts its contacts for subclasses. Both forms of Initialize
 * fill the fields first and call OnInitialized last, so that hook sees the new values. Each
 * trigger entry goes to OnContact, which calls at most one hook; the hooks do nothing until a
 * subclass overrides them.
 */
#include "enemies/projectile.h"

#include <cmath>

namespace vd {

void Projectile::Initialize(GameObject* owner, Vec2 direction, Vec2 initialVelocity,
                            bool isExplosion, bool canGoBackToOwner, float _newDamage) {
    // Turns the object to face its flight: direction (0, 1) gives 90 degrees and (-1, 0) gives
    // 180.
    const float deg = std::atan2(direction.y, direction.x) * kRad2Deg;
    transform().setRotation(Quat::AngleZ(deg));
    Owner = owner;
    Direction = direction;
    InitialVelocity = initialVelocity;
    NewDamage = _newDamage;
    // Going back to the owner is kept only for an explosion; otherwise the request is dropped.
    CanGoBackOwner = isExplosion && canGoBackToOwner;
    Explosion = isExplosion;
    OnInitialized();
}

// Leaves the rotation, NewDamage and CanGoBackOwner as they were, so the caller turns the shot
// itself.
void Projectile::Initialize(GameObject* owner, Vec2 direction, Vec2 initialVelocity,
                            bool isExplosion, float, float, float, Vec2 _force) {
    Owner = owner;
    Direction = direction;
    InitialVelocity = initialVelocity;
    Explosion = isExplosion;
    force = _force;
    OnInitialized();
}

void Projectile::OnTriggerEnter2D(Collider2D* other) {
    if (other) OnContact(other);
}

// Two projectiles never damage each other here: one owner's ignore each other, and another
// owner's projectile is an obstacle.
void Projectile::OnContact(Collider2D* other) {
    GameObject* go = other->gameObject();
    // The layer test comes first, so even the owner counts as not collided with when its layer is
    // not in the mask.
    if (!LayerCollision.Contains(go->layer())) {
        OnNotCollideWith(other);
        return;
    }
    // Tested before the damage cases, or an owner able to take damage would be hit by its own
    // shot.
    if (go == Owner.get()) {
        OnCollideOwner();
        return;
    }
    if (auto* receiver = go->GetComponent<ICanTakeDamage>()) {
        if (const Projectile* p = go->GetComponent<Projectile>()) {
            if (p->Owner.get() != Owner.get()) OnCollideOther(other);
            return;
        }
        OnCollideTakeDamage(other, receiver);
        return;
    }
    // Reached only when the object has no ICanTakeDamage, which wins if both are present.
    if (auto* part = go->GetComponent<ICanTakeDamageBodyPart>()) {
        OnCollideTakeDamageBodyPart(other, part);
        return;
    }
    OnCollideOther(other);
}

VD_REGISTER_COMPONENT(Projectile, Behaviour) {
    using C = Projectile;
    b.field("Speed", &C::Speed);
    b.field("LayerCollision", &C::LayerCollision);
    b.field("Owner", &C::Owner);
    b.field("Direction", &C::Direction);
    b.field("InitialVelocity", &C::InitialVelocity);
    b.field("CanGoBackOwner", &C::CanGoBackOwner);
    b.field("NewDamage", &C::NewDamage);
    b.field("Explosion", &C::Explosion);
    b.field("force", &C::force);
    // Initialize is overloaded, so each cast is needed to pick the one meant.
    b.op("Initialize",
         static_cast<void (C::*)(GameObject*, Vec2, Vec2, bool, bool, float)>(&C::Initialize));
    b.op("Initialize",
         static_cast<void (C::*)(GameObject*, Vec2, Vec2, bool, float, float, float, Vec2)>(
             &C::Initialize));
}

}  // namespace vd
