// The engine of a run: the frame loop and the parts it drives, the lifecycle, the scheduler,
// the scenes and the destruction queue (runtime-internal).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "runtime/destroy_queue.h"
#include "runtime/lifecycle.h"
#include "runtime/scenes.h"
#include "runtime/scheduler.h"

namespace vd {

namespace detail {
// Privileged access of the runtime to object internals.
struct Access {
    static LifeState& Life(Component* c) { return c->life_; }
    static std::vector<std::unique_ptr<Component>>& Components(GameObject* g) {
        return g->components_;
    }
    static std::vector<std::unique_ptr<GameObject>>& Roots(Scene* s) { return s->roots_; }
    static std::vector<std::unique_ptr<GameObject>>& Children(GameObject* g) {
        return g->children_;
    }
    static void SetParentRaw(GameObject* child, GameObject* parent);
    static void SetScene(GameObject* go, Scene* s);
    static void AdoptTree(GameObject* go, Scene* scene);
    static bool& destroyPending(GameObject* g) { return g->destroyPending_; }
    static bool destroyPending(const Component* c) { return c->life_.destroyPending; }
    static int& liveTasks(Component* c) { return c->liveTasks_; }
    static void SetActiveSelfRaw(GameObject* g, bool a);
    static Component* AttachRaw(GameObject* g, std::unique_ptr<Component> c);
    static int& movedSlot(GameObject* g) { return g->movedSlot_; }
    static void*& physicsLink(GameObject* g) { return g->physicsLink_; }
    static void* physicsLink(const GameObject* g) { return g->physicsLink_; }
    static int linksBelow(const GameObject* g) { return g->linksBelow_; }
    // Counts `n` more physics records on `g` and each object above it.
    static void CountLinks(GameObject* g, int n);
};
}  // namespace detail

namespace runtime {

struct Settings {
    double fps = 60;
    double fixedStep = 0.02;
    // Fixed steps one frame may run; the rest of a long frame's time is dropped, so that no
    // frame time (a stall, a huge --fps value) can hang the game.
    int maxFixedStepsPerFrame = 8;
};

// Services the later layers plug into the frame.
struct FrameHooks {
    std::vector<std::function<void()>> beforeFrame;      // input sampling
    std::vector<std::function<void(double)>> physics;    // one fixed step: simulate + contacts
    std::vector<std::function<void(double)>> animation;  // animators and skeletons
    std::vector<std::function<void()>> afterFrame;       // drawing
    std::vector<std::function<void()>> onReset;          // service state to drop on Reset
};

// Game time and real time of the run.
struct Clock {
    double time = 0, deltaTime = 0, unscaledDeltaTime = 0, realTime = 0;
    double timeScale = 1;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    int64_t frame = 0;
};

class Engine {
  public:
    static Engine& Get();

    // Destroys every scene, object, routine and hook state; time starts again (tests).
    void Reset();
    // Runs one frame of 1/fps seconds of real time.
    void Step();
    // Runs one frame of `realSeconds`; without `draw` the drawing hooks wait for Draw.
    void Step(double realSeconds, bool draw = true);
    // Runs the drawing hooks (the last step of a frame).
    void Draw();

    Settings& settings() { return settings_; }
    FrameHooks& hooks() { return hooks_; }
    const Clock& clock() const { return clock_; }
    // Puts time back where a recorded battle began (replays).
    void RestoreClock(const Clock& c) { clock_ = c; }
    void setTimeScale(double s) { clock_.timeScale = s < 0 ? 0 : s; }

    Lifecycle& lifecycle() { return lifecycle_; }
    Scheduler& scheduler() { return scheduler_; }
    Scenes& scenes() { return scenes_; }
    DestroyQueue& destroyQueue() { return destroyQueue_; }

    // Shorthands for the scenes.
    Scene* activeScene() { return scenes_.active(); }
    Scene* persistentScene() { return scenes_.persistent(); }
    Scene* sceneForNewObjects() { return scenes_.forNewObjects(); }
    void SwitchTo(std::unique_ptr<Scene> scene) { scenes_.SwitchTo(std::move(scene)); }
    void setSceneSource(SceneSource source) { scenes_.setSource(std::move(source)); }

    // Quitting: by the game, or by a failure with the exit status the run should end with.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void Fail(int exitStatus);
    int failureStatus() const { return failureStatus_; }

  private:
    Engine() = default;
    void RunFixedSteps();

    Settings settings_;
    FrameHooks hooks_;
    Clock clock_;
    Lifecycle lifecycle_;
    Scheduler scheduler_;
    Scenes scenes_;
    DestroyQueue destroyQueue_;
    bool quitRequested_ = false;
    int failureStatus_ = 0;
};

}  // namespace runtime
}  // namespace vd
