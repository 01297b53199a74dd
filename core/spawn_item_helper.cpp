/*
 * Instantiates a randomly picked template, unrotated, at the spawn point if the chance test
 * passes.
 */
#include "core/spawn_item_helper.h"

#include "platform/device.h"

namespace vd {

void SpawnItemHelper::Start() {
    if (!spawnPoint) spawnPoint = gameObject();
}

GameObject* SpawnItemHelper::Spawn() {
    if (Items.empty()) return nullptr;
    // With chanceSpawn 0 the draw is 0, and 0 >= 0 rejects it.
    if (Random::Range(0.0f, chanceSpawn) >= chanceSpawn) return nullptr;
    const int pick = Random::Range(0, static_cast<int>(Items.size()));
    // An empty entry can be picked too; the call then returns nullptr and does not draw again.
    GameObject* item = Items[pick].get();
    if (!item) return nullptr;
    // Spawn may be called before Start (an event on the first frame).
    const GameObject* at = spawnPoint ? spawnPoint.get() : gameObject();
    return Instantiate(item, at->transform().position(), Quat::identity());
}

VD_REGISTER_COMPONENT(SpawnItemHelper, Behaviour) {
    b.field("chanceSpawn", &SpawnItemHelper::chanceSpawn);
    b.field("Items", &SpawnItemHelper::Items);
    b.field("spawnPoint", &SpawnItemHelper::spawnPoint);
    b.op("Spawn", &SpawnItemHelper::Spawn);
}

}  // namespace vd
