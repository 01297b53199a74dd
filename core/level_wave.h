// The wave list of one level, as authored in the level data.
#pragma once

#include <vector>

#include "core/enemy_spawn.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class LevelWave : public Behaviour {
    VD_COMPONENT(LevelWave)
  public:
    int level = 1;
    std::vector<EnemyWave> Waves;
};

}  // namespace vd
