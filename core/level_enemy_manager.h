// The battle's enemy spawner: plays the level's waves and declares victory at the end.
#pragma once

#include <vector>

#include "core/enemy_spawn.h"
#include "core/i_listener.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// One per battle scene. Enemies are fresh copies of their templates, made children of the
// spawner; they count as present while their object is active.
class LevelEnemyManager : public Behaviour, public IListener {
    VD_COMPONENT(LevelEnemyManager)
  public:
    static Ref<LevelEnemyManager> Instance;

    // Ground point; enemies appear 2 units above it.
    Vec2 spawnPosition;
    // Taken from GameLevelSetup on creation when it has the level being played.
    std::vector<EnemyWave> EnemyWaves;
    // Every enemy this spawner created in the battle; never shrinks.
    std::vector<Ref<GameObject>> listEnemySpawned;
    int totalEnemy = 0;
    int currentSpawn = 0;

    // Whether any enemy of listEnemySpawned is still active and alive.
    bool isEnemyAlive();

    // Starts spawning; the other listener calls do nothing.
    void IPlay() override;
    void ISuccess() override {}
    void IPause() override {}
    void IUnPause() override {}
    void IGameOver() override {}
    void IOnRespawn() override {}
    void IOnStopMovingOn() override {}
    void IOnStopMovingOff() override {}

    void Awake() override;
    void Start() override;

  private:
    Routine SpawnEnemyCo();
};

}  // namespace vd
