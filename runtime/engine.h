// The frame loop and the registries behind the object model (runtime-internal).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"

namespace vd {

namespace detail {
// One routine or delayed call owned by a behaviour.
struct Task {
    enum class Wait { None, Frame, GameTime, RealTime, Predicate };
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    std::vector<std::coroutine_handle<>> stack;  // outermost first
    std::function<void()> call;                  // delayed calls
    double repeat = 0;                           // delayed calls: period, 0 for once
    Wait wait = Wait::None;
    double until = 0;
    std::function<bool()> pred;
    int64_t waitFrame = 0;  // frame on which the wait began
    bool done = false;
    bool running = false;
    bool isInvoke() const { return static_cast<bool>(call); }
};

// Privileged access of the runtime to object internals.
struct Access {
    static Component*& registrySlot(Component* c);
    static void Activate(GameObject* go);
    static void Deactivate(GameObject* go);
    static void AdoptTree(GameObject* go, Scene* scene);
    static void DestroyTree(GameObject* go);
    static std::vector<std::unique_ptr<GameObject>>& Roots(Scene* s) { return s->roots_; }
    static std::vector<std::unique_ptr<GameObject>>& Children(GameObject* g) {
        return g->children_;
    }
    static void SetParentRaw(GameObject* child, GameObject* parent) { child->parent_ = parent; }
    static void SetScene(GameObject* go, Scene* s);
    static bool& destroyPending(GameObject* g) { return g->destroyPending_; }
    static bool& destroyPending(Component* c) { return c->destroyPending_; }
    static int& liveTasks(Component* c) { return c->liveTasks_; }
    static int& registryIndex(Component* c) { return c->registryIndex_; }
    static bool& startedFlag(Component* c) { return c->started_; }
    static bool awoken(Component* c) { return c->awoken_; }
    static bool& enableCalled(Component* c) { return c->enableCalled_; }
    static bool started(Component* c) { return c->started_; }
    static void SetActiveSelfRaw(GameObject* g, bool a) { g->activeSelf_ = a; }
    static Component* AttachRaw(GameObject* g, std::unique_ptr<Component> c);
};
}  // namespace detail

namespace runtime {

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

struct Settings {
    double fps = 60;
    double fixedStep = 0.02;
};

class Engine {
  public:
    static Engine& Get();

    // Destroys every scene, object, routine and hook state; time starts again (tests).
    void Reset();
    // Runs one frame of 1/fps seconds of real time.
    void Step();
    void Step(double realSeconds);

    Settings settings;
    SceneSource sceneSource;

    // Services the later layers plug into the frame.
    std::vector<std::function<void()>> beforeFrame;      // input sampling
    std::vector<std::function<void(double)>> physics;    // one fixed step: simulate + contacts
    std::vector<std::function<void(double)>> animation;  // animators and skeletons
    std::vector<std::function<void()>> afterFrame;       // drawing
    std::vector<std::function<void()>> onReset;          // service state to drop on Reset

    // ---- time ----
    double time = 0, deltaTime = 0, unscaledDeltaTime = 0, realTime = 0;
    double timeScale = 1;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    int64_t frame = 0;

    // ---- objects ----
    std::vector<Component*> components;  // creation order, holes are nullptr
    void Register(Component* c);
    void Unregister(Component* c);
    std::vector<Component*> pendingStart;
    std::vector<Ref<Object>> pendingDestroy;
    struct DelayedDestroy {
        Ref<Object> target;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys;

    Scene* activeScene() { return active_.get(); }
    Scene* persistentScene() { return &persistent_; }
    // The scene new objects go to; makes an empty one if none is loaded.
    Scene* sceneForNewObjects();

    // ---- scenes ----
    void RequestScene(const std::string& name, std::shared_ptr<AsyncOperation> op);
    // Replaces the active scene at once with `scene` (objects not yet registered).
    void SwitchTo(std::unique_ptr<Scene> scene);

    // ---- routines ----
    uint64_t AddTask(std::unique_ptr<detail::Task> t);
    detail::Task* FindTask(uint64_t id);
    // Ends every task of `owner` (only invokes, only routines, or both).
    void KillTasks(Behaviour* owner, bool routines, bool invokes);
    void KillTask(detail::Task* t);
    bool HasInvoke(const Behaviour* owner);
    void ResumeTask(detail::Task* t);

    bool quitRequested = false;

  private:
    Engine() = default;
    void RunFixedSteps();
    void RunStarts();
    void RunTasks();
    void ProcessDestroys();
    void ProcessSceneRequest();
    void CompactRegistries();
    void DestroyScene(Scene* s);

    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad"};
    std::vector<std::unique_ptr<detail::Task>> tasks_;
    uint64_t nextTaskId_ = 1;
    size_t holes_ = 0;

    struct SceneRequest {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<SceneBuild> build;
        bool started = false;
    };
    std::unique_ptr<SceneRequest> request_;
};

}  // namespace runtime
}  // namespace vd
