// The active scene, the persistent one, and switching between scenes at the end of a frame,
// at once or built over several frames (runtime-internal).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace vd::runtime {

// A scene being built by the data loader, possibly over several frames.
class SceneBuild {
  public:
    virtual ~SceneBuild() = default;
    // Does one slice of the work; returns true while there is more to do.
    virtual bool Step() = 0;
    // Share of the work done, 0 to 1.
    virtual float Progress() const = 0;
    // The finished scene (objects not yet registered), or nullptr with `error` set.
    virtual std::unique_ptr<Scene> Take(std::string& error) = 0;
};

// Makes a builder for a scene name; nullptr with `error` when the name is unknown.
using SceneSource =
    std::function<std::unique_ptr<SceneBuild>(const std::string& name, std::string& error)>;

class Scenes {
  public:
    Scenes();
    ~Scenes();

    Scene* active() { return active_.get(); }
    Scene* persistent() { return &persistent_; }
    // The scene new objects go to; makes an empty one if none is loaded.
    Scene* forNewObjects();

    void setSource(SceneSource source) { source_ = std::move(source); }
    const SceneSource& source() const { return source_; }

    // Asks for a switch at the end of the frame (in the background when `op` is given).
    void Request(const std::string& name, std::shared_ptr<AsyncOperation> op);
    // Replaces the active scene at once with `scene` (objects not yet registered).
    void SwitchTo(std::unique_ptr<Scene> scene);
    // Carries out a requested switch, or one slice of a background load (end of frame).
    void ProcessRequest();
    // Called by every switch once the old scene is gone, before the new one wakes (replays
    // record the state a scene starts from here).
    void setOnSwitch(std::function<void(const Scene& next)> hook) { onSwitch_ = std::move(hook); }
    // Tears down every object of both scenes, persistent ones first; drops any request.
    void DestroyAll();

  private:
    void DestroyScene(Scene* s);

    struct PendingSwitch;
    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad"};
    std::unique_ptr<PendingSwitch> request_;
    std::vector<GameObject*> activating_;  // roots of a scene being switched to
    SceneSource source_;
    std::function<void(const Scene&)> onSwitch_;
};

}  // namespace vd::runtime
