/*
 * Start launches a coroutine that waits, requests the scene load, then resumes once per frame
 * until the operation reports that it is done.
 */
#include "core/flash_scene.h"

#include <memory>

#include "platform/scene.h"

namespace vd {

void FlashScene::Start() {
    StartCoroutine(LoadCo());
}

Routine FlashScene::LoadCo() {
    co_await WaitForSeconds{delay};
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(sceneLoad);
    while (!operation->isDone()) co_await NextFrame{};
}

VD_REGISTER_COMPONENT(FlashScene, Behaviour) {
    b.field("sceneLoad", &FlashScene::sceneLoad);
    b.field("delay", &FlashScene::delay);
}

}  // namespace vd
