// The battle's backdrop: the sky, hills and ground of the world whose level is played.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class BattleBackground : public Behaviour {
    VD_COMPONENT(BattleBackground)
  public:
    // One object per world, in world order; only the played world's is shown.
    std::vector<Ref<GameObject>> worlds;
    int levelsPerWorld = 10;

    // World of a level, from 1: levels 1 to 10 are world 1. A level outside the worlds takes
    // the nearest one, so a stray level never leaves the battle without a backdrop.
    int WorldOf(int level) const;
    // Shows the world of GlobalValue.levelPlaying and hides the others.
    void ShowWorldOfLevel();

    void Awake() override;
};

}  // namespace vd
