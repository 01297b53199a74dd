// The wave lists of every level; survives scene loads.
#pragma once

#include <vector>

#include "core/enemy_spawn.h"
#include "core/level_wave.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class GameLevelSetup : public Behaviour {
    VD_COMPONENT(GameLevelSetup)
  public:
    // The one that survives scene loads.
    static Ref<GameLevelSetup> Instance;

    // Entry n is meant to hold level n.
    std::vector<Ref<LevelWave>> levelWaves;

    // The waves of the first entry for GlobalValue::levelPlaying, or nullptr when none
    // matches. Valid until levelWaves or that entry changes.
    std::vector<EnemyWave>* GetLevelWave();

    void Awake() override;
};

}  // namespace vd
