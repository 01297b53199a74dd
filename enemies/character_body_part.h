// The collider on one part of an enemy's skeleton: takes arrow hits, multiplies them and
// hands them to its enemy.
#pragma once

#include "core/combat/i_can_take_damage_body_part.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class Enemy;

class CharacterBodyPart : public Behaviour, public ICanTakeDamageBodyPart {
    VD_COMPONENT(CharacterBodyPart)
  public:
    // The enemy's root object.
    Ref<GameObject> owner;
    BODYPART _bodyPart = BODYPART::NONE;
    int multipleDamageX = 1;
    // Taken from the pool at the hit position.
    Ref<GameObject> hitFX;
    // A child effect restarted on every hit.
    Ref<GameObject> ownerHitFX;
    // Per-part permissions for the three chances; not consulted by TakeDamage.
    bool allowPushBack = false;
    bool allowKnockDown = false;
    bool allowShock = false;
    Ref<Enemy> ownerDamage;

    void TakeDamage(float damage, Vec2 force, Vec2 hitPosition, GameObject* instigator,
                    std::shared_ptr<WeaponEffect> weaponEffect, float pushBackPercent,
                    float knockDownRagdollPercent, float shockPercent) override;
    // False for 0; otherwise whether a draw from [0, 1] falls below `percent`.
    bool canDoAction(float percent);

    void Awake() override;
};

}  // namespace vd
