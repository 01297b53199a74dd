// Lets a boss summon minions on the ground next to itself, a few at a time.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace vd {

class EnemyCallMinion : public Behaviour {
    VD_COMPONENT(EnemyCallMinion)
  public:
    Ref<GameObject> minion;
    LayerMask layerAsGround;
    // Pause between calls, drawn anew after each call.
    float delayCallMin = 3;
    float delayCallMax = 6;
    // Horizontal distance of a new minion ahead of the boss.
    float distanceMin = 1;
    float distanceMax = 3;
    int numberMinionMax = 3;
    float lastCallTime = 0;
    // A call is in progress (retrying until it finds ground).
    bool isSpawning = false;
    float delaySpawn = 0;
    std::vector<Ref<GameObject>> listEnemy;

    int numberEnemyLive();
    bool CanCallMinion();
    void CallMinion(bool isFacingRight);
    // Calls when a call may start: what a boss's animation event asks for.
    void TryCallMinion(bool isFacingRight);

    void Start() override;
};

}  // namespace vd
