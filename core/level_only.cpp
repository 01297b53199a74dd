/*
 * Looks for the active scene's name among the listed levels and removes the object when none
 * matches, as with an empty list.
 */
#include "core/level_only.h"

#include <string>

#include "platform/scene.h"

namespace vd {

void LevelOnly::Awake() {
    const std::string& scene = SceneManager::ActiveSceneName();
    for (int level : levels)
        if (scene == std::to_string(level)) return;
    gameObject()->SetActive(false);
    Destroy(gameObject());
}

VD_REGISTER_COMPONENT(LevelOnly, Behaviour) {
    b.field("levels", &LevelOnly::levels);
}

}  // namespace vd
