// A thrown grenade: a reach circle, a cool-down, and a physics body launched at an angle.
#pragma once

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace vd {

class EnemyThrowAttack : public Behaviour {
    VD_COMPONENT(EnemyThrowAttack)
  public:
    // Degrees when facing right.
    float angleThrow = 60;
    float throwForceMin = 290;
    float throwForceMax = 320;
    float addTorque = 100;
    float throwRate = 0.5f;
    Ref<GameObject> throwPosition;
    // A physics body that explodes on its own; a new copy per throw.
    Ref<GameObject> _Grenade;
    AudioClipRef soundAttack;
    float soundAttacksVol = 0.5f;
    float lastShoot = 0;
    LayerMask targetPlayer;
    // Centre of the reach circle.
    Ref<GameObject> checkPoint;
    float radiusDetectPlayer = 5;
    bool isAttacking = false;

    bool AllowAction();
    bool CheckPlayer();
    void Action();
    // Animation event: launches one grenade.
    void Throw(bool isFacingRight);
};

}  // namespace vd
