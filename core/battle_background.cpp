/*
 * Maps the level being played to a world number and activates only that world's object. This
 * happens once in Awake, so a later change of level needs another call to ShowWorldOfLevel.
 */
#include "core/battle_background.h"

#include <algorithm>

#include "core/global_value.h"

namespace vd {

int BattleBackground::WorldOf(int level) const {
    // At least 1, so that clamp gets valid bounds even with no worlds.
    const int count = std::max(1, static_cast<int>(worlds.size()));
    const int per = std::max(1, levelsPerWorld);
    // With 10 levels per world, level 10 gives 9 / 10 + 1 = 1 and level 11 gives 2.
    return std::clamp((std::max(level, 1) - 1) / per + 1, 1, count);
}

void BattleBackground::ShowWorldOfLevel() {
    const int shown = WorldOf(GlobalValue::levelPlaying);
    for (size_t i = 0; i < worlds.size(); ++i)
        if (GameObject* w = worlds[i].get()) w->SetActive(static_cast<int>(i) + 1 == shown);
}

void BattleBackground::Awake() {
    ShowWorldOfLevel();
}

VD_REGISTER_COMPONENT(BattleBackground, Behaviour) {
    using C = BattleBackground;
    b.field("worlds", &C::worlds);
    b.field("levelsPerWorld", &C::levelsPerWorld);
    b.op("WorldOf", &C::WorldOf);
    b.op("ShowWorldOfLevel", &C::ShowWorldOfLevel);
}

}  // namespace vd
