// Whether a spawned enemy still holds back the end of the battle.
#pragma once

namespace vd {

// Implemented by enemies, so that the spawner (in core) can tell a dead body that stays in
// the scene from a living enemy without knowing the enemy classes.
class IEnemyLife {
  public:
    virtual ~IEnemyLife() = default;
    // False once the enemy has died, even if its object stays active (a ragdoll).
    virtual bool isAliveInBattle() const = 0;
};

}  // namespace vd
