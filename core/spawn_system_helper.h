// The pool of short-lived effect objects of a battle scene.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// Makes inactive copies of effect templates at scene start and hands them out in turn.
class SpawnSystemHelper : public Behaviour {
    VD_COMPONENT(SpawnSystemHelper)
  public:
    // The pool of the current scene: the newest one created.
    static Ref<SpawnSystemHelper> instance;

    std::vector<Ref<GameObject>> objectsToPreload;
    // Copies to make of the template at the same index.
    std::vector<int> objectsToPreloadTimes;
    bool allObjectsLoaded = false;
    // Copies of each template (by its instance id), in creation order.
    std::unordered_map<uint64_t, std::vector<Ref<GameObject>>> instantiatedObjects;
    // Index of the copy the next request of a template gets.
    std::unordered_map<uint64_t, int> poolCursors;

    // The next copy of `original` in rotation, activated first when asked; nullptr when the
    // template was never pooled. The copy may still be in use from an earlier request.
    static GameObject* GetNextObject(GameObject* original, bool activateObject = true);
    // Adds `poolSize` inactive copies of `original` to its rotation.
    static void PreloadObject(GameObject* original, int poolSize);

    void Awake() override;
    void Start() override;
};

}  // namespace vd
