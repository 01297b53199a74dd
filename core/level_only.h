// Keeps its object in the listed levels only: every level plays the one battle scene, so an
// object meant for some of them (a level's tutorial) carries this.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// In any other scene the object is switched off before anything on it or under it wakes, and
// removed at the end of the frame, so references to it test false as in a level without it.
// Its object must start active: the test runs when the object first wakes.
class LevelOnly : public Behaviour {
    VD_COMPONENT(LevelOnly)
  public:
    // Level numbers; a battle scene is named by its level in decimal.
    std::vector<int> levels;

    void Awake() override;
};

}  // namespace vd
