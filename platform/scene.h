// Scenes: the loaded set of objects, and switching between scenes by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vd {

class GameObject;
namespace detail {
struct Access;
}

// A loaded scene: its name and its root objects.
class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  private:
    friend struct detail::Access;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Progress of a background scene load.
class AsyncOperation {
  public:
    // 0 to 0.9 while loading; 1 once the new scene has replaced the old one.
    float progress() const { return progress_; }
    // True once the load has finished, or has failed (see failed()).
    bool isDone() const { return done_; }
    // The scene could not be loaded (the reason went to standard error); nothing switched.
    bool failed() const { return failed_; }
    void Fail() {
        failed_ = true;
        done_ = true;
    }

    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

namespace SceneManager {
// Switches to the named scene at the end of this frame.
void LoadScene(const std::string& name);
// Loads the named scene over the next frames; it replaces the active one when ready.
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
// Name of the active scene ("" before any).
const std::string& ActiveSceneName();
Scene* ActiveScene();
// Whether a scene of that name is registered in the data.
bool Exists(const std::string& name);
}  // namespace SceneManager

}  // namespace vd
