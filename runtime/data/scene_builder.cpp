/*
 * Builds one scene from its file step by step through a TreeBuilder, and hands the finished Scene
 * over at most once.
 */
#include "runtime/data/scene_builder.h"

#include <utility>

namespace vd::runtime {

SceneBuilder::SceneBuilder(std::string sceneName, std::string dataDir, std::string file)
    : name_(std::move(sceneName)),
      tree_(std::move(dataDir), std::move(file), TreeBuilder::Shape::Scene) {}

bool SceneBuilder::Step() {
    return tree_.Step();
}

float SceneBuilder::Progress() const {
    return tree_.Progress();
}

std::unique_ptr<Scene> SceneBuilder::Take(std::string& error) {
    if (taken_) {
        error = "scene \"" + name_ + "\" was already taken";
        return nullptr;
    }
    // Completes what the steps have left, so Take may come early.
    tree_.Finish();
    if (tree_.Failed()) {
        error = tree_.error();
        return nullptr;
    }
    // Set only on success, so a failed build keeps reporting its own error.
    taken_ = true;
    auto scene = std::make_unique<Scene>(name_);
    detail::Access::Roots(scene.get()) = tree_.TakeRoots();
    return scene;
}

}  // namespace vd::runtime
