// The player's fortress wall: its health, the hits it takes and the shake they cause.
#pragma once

#include <memory>

#include "core/combat/i_can_take_damage.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// One per battle scene. Health is a float and may go below zero.
class TheFortrest : public Behaviour, public ICanTakeDamage {
    VD_COMPONENT(TheFortrest)
  public:
    // The battle's fortress: the newest one created.
    static Ref<TheFortrest> Instance;

    // Base health from the scene; raised by the wall upgrades at scene start.
    float maxHealth = 1000;
    float extraHealth = 0;
    float currentHealth = 0;
    // Shake: angular speed (radians per second), amplitude, duration and axes.
    float speed = 30;
    float amount = 0.5f;
    float shakeTime = 0.3f;
    bool shakeX = false;
    bool shakeY = false;
    // Where every shake comes back to.
    Vec2 startingPos;
    // The shake in progress, so that a new hit can restart it.
    Coroutine ShakeCoDo;

    // Only the damage matters; the other arguments are accepted for the contract.
    void TakeDamage(float damage, Vec2 force, Vec2 hitPoint, GameObject* instigator,
                    BODYPART bodyPart, std::shared_ptr<WeaponEffect> weaponEffect) override;

    void Awake() override;
    void Start() override;

  private:
    Routine ShakeCo(float time);
};

}  // namespace vd
