// A scene loaded from its data file over several frames (runtime-internal).
#pragma once

#include <memory>
#include <string>

#include "runtime/data/tree_builder.h"
#include "runtime/engine.h"

namespace vd::runtime {

class SceneBuilder final : public SceneBuild {
  public:
    // Builds scene `sceneName` from `file` (relative to `dataDir`); nothing is read until Step.
    SceneBuilder(std::string sceneName, std::string dataDir, std::string file);

    bool Step() override;
    float Progress() const override;
    // The scene named as requested, its objects unregistered and not yet awoken.
    std::unique_ptr<Scene> Take(std::string& error) override;

  private:
    std::string name_;
    TreeBuilder tree_;
    bool taken_ = false;
};

}  // namespace vd::runtime
