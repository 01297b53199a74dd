// An inert stand-in that hears the battle and takes hits without reacting.
#pragma once

#include <memory>

#include "core/combat/i_can_take_damage.h"
#include "core/i_listener.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// Implements both interfaces, so code that works through a damage target or a listener can be
// handed a Character. It declares no health or state of its own, and its TakeDamage does not lead
// on to Hit or Dead; those are separate calls.
class Character : public Behaviour, public IListener, public ICanTakeDamage {
    VD_COMPONENT(Character)
  public:
    void TakeDamage(float damage, Vec2 force, Vec2 hitPoint, GameObject* instigator,
                    BODYPART bodyPart, std::shared_ptr<WeaponEffect> weaponEffect) override;
    void Hit();
    void Dead();
    void GetFrezze();
    void GetPosion();

    void IPlay() override;
    void ISuccess() override;
    void IPause() override;
    void IUnPause() override;
    void IGameOver() override;
    void IOnRespawn() override;
    void IOnStopMovingOn() override;
    void IOnStopMovingOff() override;
};

}  // namespace vd
