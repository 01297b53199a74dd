// The frame loop, in the order the game relies on: input, fixed steps, starts, updates,
// routines, animation, late updates, destruction and scene switches, drawing.
#include "runtime/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"
#include "runtime/persistent_store.h"

namespace vd::runtime {

namespace {
// Tolerance for comparing accumulated frame times with a step's length.
constexpr double kTimeEpsilon = 1e-7;
// However slow the set frame rate, one frame never runs more fixed steps than this.
constexpr int kFixedStepCeiling = 1000;

// A hook may install another one (a canvas created by a click installs the event system):
// walk by index, over the hooks that were there when the walk began.
template <class Hooks, class... Args>
void RunHooks(Hooks& hooks, Args... args) {
    const size_t n = hooks.size();
    for (size_t i = 0; i < n; ++i) {
        auto hook = hooks[i];
        hook(args...);
    }
}
}  // namespace

Engine& Engine::Get() {
    static Engine e;
    return e;
}

void Engine::Step() {
    Step(1.0 / settings_.fps);
}

void Engine::Step(double realSeconds, bool draw) {
    Clock& c = clock_;
    ++c.frame;
    c.unscaledDeltaTime = realSeconds;
    c.realTime += realSeconds;
    c.deltaTime = realSeconds * c.timeScale;
    c.time += c.deltaTime;

    RunHooks(hooks_.beforeFrame);                                               // 1. input
    RunFixedSteps();                                                            // 2.
    lifecycle_.RunStarts();                                                     // 3.
    lifecycle_.Walk(Phase::Update, [](Component* x) { x->Update(); });          // 4.
    scheduler_.RunTasks();                                                      // 5.
    RunHooks(hooks_.animation, c.deltaTime);                                    // 6.
    lifecycle_.Walk(Phase::LateUpdate, [](Component* x) { x->LateUpdate(); });  // 7.
    destroyQueue_.Process(c.time);                                              // 8.
    scenes_.ProcessRequest();
    lifecycle_.Compact();
    scheduler_.Compact();
    PersistentStore::Tick(c.realTime);
    if (draw) Draw();  // 9.
}

void Engine::Draw() {
    RunHooks(hooks_.afterFrame);
}

void Engine::RunFixedSteps() {
    const double step = settings_.fixedStep;
    // A frame as long as the set frame rate's always runs in full; only longer ones drop time.
    const double nominal = std::ceil(1.0 / (settings_.fps * step));
    const int limit = static_cast<int>(
        std::clamp(std::max(nominal, static_cast<double>(settings_.maxFixedStepsPerFrame)), 1.0,
                   static_cast<double>(kFixedStepCeiling)));
    clock_.fixedAccumulator += clock_.deltaTime;
    for (int n = 0; clock_.fixedAccumulator + kTimeEpsilon >= step; ++n) {
        if (n == limit) {
            clock_.fixedAccumulator = std::fmod(clock_.fixedAccumulator, step);
            break;
        }
        clock_.fixedAccumulator -= step;
        clock_.inFixedStep = true;
        lifecycle_.Walk(Phase::FixedUpdate, [](Component* x) { x->FixedUpdate(); });
        RunHooks(hooks_.physics, step);
        clock_.inFixedStep = false;
    }
}

void Engine::Fail(int exitStatus) {
    if (failureStatus_ == 0) failureStatus_ = exitStatus;
    quitRequested_ = true;
}

void Engine::Reset() {
    scenes_.DestroyAll();
    destroyQueue_.Process(clock_.time);
    scheduler_.Clear();
    lifecycle_.Clear();
    destroyQueue_.Clear();
    clock_ = Clock{};
    quitRequested_ = false;
    failureStatus_ = 0;
    RunHooks(hooks_.onReset);
}

}  // namespace vd::runtime

namespace vd {

using runtime::Engine;

const std::vector<Component*>& detail::AllComponents() {
    return Engine::Get().lifecycle().all();
}

// ---- Time ----

float Time::time() {
    return static_cast<float>(Engine::Get().clock().time);
}
float Time::deltaTime() {
    Engine& e = Engine::Get();
    return static_cast<float>(e.clock().inFixedStep ? e.settings().fixedStep : e.clock().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::Get().clock().unscaledDeltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Get().clock().realTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Engine::Get().settings().fixedStep);
}
float Time::timeScale() {
    return static_cast<float>(Engine::Get().clock().timeScale);
}
void Time::setTimeScale(float s) {
    Engine::Get().setTimeScale(s);
}
int Time::frameCount() {
    return static_cast<int>(Engine::Get().clock().frame);
}

}  // namespace vd
