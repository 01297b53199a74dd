// Drops a random item at a point, by chance.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// Creates one of its items at the spawn point when `Spawn` is called (e.g. by an event).
class SpawnItemHelper : public Behaviour {
    VD_COMPONENT(SpawnItemHelper)
  public:
    // A draw from [0, chanceSpawn] must fall below it: nearly always when positive, never
    // when 0 or less.
    float chanceSpawn = 0.5f;
    std::vector<Ref<GameObject>> Items;
    // Where the item appears; this object when left empty.
    Ref<GameObject> spawnPoint;

    // A copy of a random item, or nullptr when there are no items or the chance fails.
    GameObject* Spawn();

    void Start() override;
};

}  // namespace vd
