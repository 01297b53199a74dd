// What receives a hit: enemies, the fortress, projectiles that can be shot down.
#pragma once

#include <memory>

#include "core/combat/weapon_effect.h"
#include "platform/math.h"
#include "platform/object.h"

namespace vd {

class ICanTakeDamage {
  public:
    virtual ~ICanTakeDamage() = default;
    // An empty `weaponEffect` is a NORMAL hit without status effect. `instigator` is only
    // valid during the call.
    virtual void TakeDamage(float damage, Vec2 force, Vec2 hitPoint, GameObject* instigator,
                            BODYPART bodyPart, std::shared_ptr<WeaponEffect> weaponEffect) = 0;
};

}  // namespace vd
