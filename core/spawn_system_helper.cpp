/*
 * Keeps a ring of prebuilt copies for each template, keyed by the template's instance id. Awake
 * publishes the pool, Start fills it through PreloadObject, and GetNextObject walks each ring with
 * its own cursor. Copies stay in the ring when handed out, so nothing is given back; users only
 * deactivate them.
 */
#include "core/spawn_system_helper.h"

namespace vd {

Ref<SpawnSystemHelper> SpawnSystemHelper::instance;

namespace {
// Copies wait out of sight until they are handed out.
constexpr Vec3 kParkingPlace{0, 100, 0};
}  // namespace

void SpawnSystemHelper::Awake() {
    instance = this;
}

void SpawnSystemHelper::Start() {
    allObjectsLoaded = false;
    for (size_t i = 0; i < objectsToPreload.size(); ++i) {
        // A template without a matching count gets 0 copies but is still registered.
        const int times = i < objectsToPreloadTimes.size() ? objectsToPreloadTimes[i] : 0;
        PreloadObject(objectsToPreload[i].get(), times);
    }
    allObjectsLoaded = true;
}

void SpawnSystemHelper::PreloadObject(GameObject* original, int poolSize) {
    SpawnSystemHelper* pool = instance.get();
    if (!pool || !original) return;
    const uint64_t id = original->instanceId();
    auto& copies = pool->instantiatedObjects[id];
    // try_emplace keeps an existing cursor, so preloading a template again lengthens its ring
    // without restarting the rotation.
    pool->poolCursors.try_emplace(id, 0);
    for (int i = 0; i < poolSize; ++i) {
        GameObject* copy = Instantiate(original, kParkingPlace, original->transform().rotation());
        copy->SetActive(false);
        copies.emplace_back(copy);
    }
}

GameObject* SpawnSystemHelper::GetNextObject(GameObject* original, bool activateObject) {
    SpawnSystemHelper* pool = instance.get();
    if (!pool || !original) return nullptr;
    const uint64_t id = original->instanceId();
    auto cursor = pool->poolCursors.find(id);
    if (cursor == pool->poolCursors.end()) return nullptr;
    const std::vector<Ref<GameObject>>& copies = pool->instantiatedObjects[id];
    const int i = cursor->second;
    // The cursor moves before the copy is checked, so an entry that has become null is skipped by
    // the next request. With three copies, requests get 0, 1, 2, then 0 again.
    cursor->second = i + 1 >= static_cast<int>(copies.size()) ? 0 : i + 1;
    // A template preloaded with no copies has nothing to give.
    if (i >= static_cast<int>(copies.size())) return nullptr;
    GameObject* copy = copies[i].get();
    if (activateObject && copy) copy->SetActive(true);
    return copy;
}

VD_REGISTER_COMPONENT(SpawnSystemHelper, Behaviour) {
    b.staticField("instance", &SpawnSystemHelper::instance);
    b.field("objectsToPreload", &SpawnSystemHelper::objectsToPreload);
    b.field("objectsToPreloadTimes", &SpawnSystemHelper::objectsToPreloadTimes);
    b.field("allObjectsLoaded", &SpawnSystemHelper::allObjectsLoaded);
    b.staticOp("GetNextObject", &SpawnSystemHelper::GetNextObject);
    b.staticOp("PreloadObject", &SpawnSystemHelper::PreloadObject);
}

}  // namespace vd
