// What receives a hit on one part of an enemy; the part supplies its BODYPART itself.
#pragma once

#include <memory>

#include "core/combat/weapon_effect.h"
#include "platform/math.h"
#include "platform/object.h"

namespace vd {

class ICanTakeDamageBodyPart {
  public:
    virtual ~ICanTakeDamageBodyPart() = default;
    // The three percentages are chances in [0, 1]; every caller passes 0 today.
    virtual void TakeDamage(float damage, Vec2 force, Vec2 hitPosition, GameObject* instigator,
                            std::shared_ptr<WeaponEffect> weaponEffect, float pushBackPercent,
                            float knockDownRagdollPercent, float shockPercent) = 0;
};

}  // namespace vd
