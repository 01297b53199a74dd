// The base of everything that flies and hits: who fired it, where it flies, what it pushes,
// and the sorting of every contact into one of five cases.
#pragma once

#include "core/combat/i_can_take_damage.h"
#include "core/combat/i_can_take_damage_body_part.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace vd {

class Projectile : public Behaviour {
    VD_COMPONENT(Projectile)
  public:
    float Speed = 3;
    // Layers whose colliders the projectile reacts to.
    LayerMask LayerCollision;
    // These keep their values when a pooled projectile is reused.
    Ref<GameObject> Owner;
    Vec2 Direction;
    Vec2 InitialVelocity;
    bool CanGoBackOwner = false;
    // Damage override; 0 means the subclass's own damage.
    float NewDamage = 0;
    bool Explosion = false;
    // Push handed to what it hits.
    Vec2 force;

    void Initialize(GameObject* owner, Vec2 direction, Vec2 initialVelocity, bool isExplosion,
                    bool canGoBackToOwner, float _newDamage);
    // The damage range and critical percentage are accepted and not kept.
    void Initialize(GameObject* owner, Vec2 direction, Vec2 initialVelocity, bool isExplosion,
                    float Mindamage, float MaxDamage, float critPercent, Vec2 _force);

    virtual void OnInitialized() {}
    // The contact dispatch.
    virtual void OnContact(Collider2D* other);
    virtual void OnNotCollideWith(Collider2D* /*other*/) {}
    virtual void OnCollideOwner() {}
    virtual void OnCollideTakeDamage(Collider2D* /*other*/, ICanTakeDamage* /*receiver*/) {}
    virtual void OnCollideTakeDamageBodyPart(Collider2D* /*other*/,
                                             ICanTakeDamageBodyPart* /*receiver*/) {}
    virtual void OnCollideOther(Collider2D* /*other*/) {}

    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace vd
