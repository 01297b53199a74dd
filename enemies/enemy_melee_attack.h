// A melee blow: a reach ray, a cool-down, and a damager switched on for the blow.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace vd {

class EnemyMeleeAttack : public Behaviour {
    VD_COMPONENT(EnemyMeleeAttack)
  public:
    LayerMask targetPlayer;
    // Origin of the reach ray.
    Ref<GameObject> checkPoint;
    // The damaging object (a GiveDamageToTarget), active only during a blow.
    Ref<GameObject> meleeDamageObj;
    float detectDistance = 1;
    // Cool-down, seconds.
    float meleeRate = 1;
    // So that the first blow is allowed at once.
    float lastShoot = -999;
    bool isAttacking = false;
    // The weapon's visual, shown only for melee enemies.
    Ref<GameObject> MeleeObj;
    float soundAttacksVol = 0.5f;
    std::vector<AudioClipRef> soundAttacks;
    Ref<GameObject> DestroyEffect;

    bool AllowAction();
    bool CheckPlayer(bool isFacingRight);
    void Action();
    // Animation event at the start of the blow.
    void Check4Hit();
    // Animation event at its end.
    void EndCheck4Hit();
    void EndAttack();

    void Start() override;
};

}  // namespace vd
