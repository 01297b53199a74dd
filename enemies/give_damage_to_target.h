// A contact damager: the enemy's melee attack switches it on for the length of a blow.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace vd {

class GiveDamageToTarget : public Behaviour {
    VD_COMPONENT(GiveDamageToTarget)
  public:
    int Damage = 20;
    LayerMask targetLayer;
    // When false it damages once per activation.
    bool multipleDetect = false;
    // Whether it has damaged something since its last activation.
    bool isHit = false;

    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace vd
