// The frame loop: fixed steps, starts, updates, routines, late updates, destruction, scenes.
#include "runtime/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/reflect.h"
#include "platform/time.h"
#include "platform/trace.h"
#include "runtime/persistent_store.h"

namespace vd {

using detail::Access;
using detail::Task;

namespace runtime {

namespace {
// Tolerance for comparing accumulated frame times with a wait's end.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

Engine& Engine::Get() {
    static Engine e;
    return e;
}

Scene* Engine::sceneForNewObjects() {
    if (!active_) active_ = std::make_unique<Scene>("");
    return active_.get();
}

void Engine::Register(Component* c) {
    if (Access::registryIndex(c) >= 0) return;
    Access::registryIndex(c) = static_cast<int>(components.size());
    components.push_back(c);
    pendingStart.push_back(c);
}

void Engine::Unregister(Component* c) {
    int& idx = Access::registryIndex(c);
    if (idx < 0) return;
    components[idx] = nullptr;
    idx = -1;
    ++holes_;
    std::replace(pendingStart.begin(), pendingStart.end(), c, static_cast<Component*>(nullptr));
}

void Engine::CompactRegistries() {
    if (holes_ > 0) {
        size_t w = 0;
        for (size_t r = 0; r < components.size(); ++r) {
            Component* c = components[r];
            if (!c) continue;
            Access::registryIndex(c) = static_cast<int>(w);
            components[w++] = c;
        }
        components.resize(w);
        holes_ = 0;
    }
    std::erase(pendingStart, nullptr);
    std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return t->done && !t->running; });
}

// ---- the frame ----

namespace {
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

void Engine::Step() {
    Step(1.0 / settings.fps);
}

void Engine::Step(double realSeconds) {
    ++frame;
    unscaledDeltaTime = realSeconds;
    realTime += realSeconds;
    deltaTime = realSeconds * timeScale;
    time += deltaTime;

    RunHooks(beforeFrame);         // 1. input
    RunFixedSteps();               // 2.
    RunStarts();                   // 3.
    size_t n = components.size();  // 4. objects created during Update wait for next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c && Access::started(c) && c->isActiveAndEnabled()) c->Update();
    }
    RunTasks();                      // 5.
    RunHooks(animation, deltaTime);  // 6.
    n = components.size();           // 7.
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c && Access::started(c) && c->isActiveAndEnabled()) c->LateUpdate();
    }
    ProcessDestroys();  // 8.
    ProcessSceneRequest();
    CompactRegistries();
    PersistentStore::Tick(realTime);
    RunHooks(afterFrame);  // 9.
}

void Engine::RunFixedSteps() {
    const double step = settings.fixedStep;
    fixedAccumulator += deltaTime;
    while (fixedAccumulator + kTimeEpsilon >= step) {
        fixedAccumulator -= step;
        inFixedStep = true;
        size_t n = components.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components[i];
            if (c && Access::started(c) && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        RunHooks(physics, step);
        inFixedStep = false;
    }
}

void Engine::RunStarts() {
    // A Start may create objects whose own Start must still run before their first Update,
    // so go round again as long as anything started.
    for (;;) {
        std::vector<Component*> batch;
        batch.swap(pendingStart);
        bool startedAny = false;
        for (Component* c : batch) {
            if (!c || Access::started(c)) continue;
            if (!Access::awoken(c) || !c->isActiveAndEnabled()) {
                pendingStart.push_back(c);  // starts once it is active and enabled
                continue;
            }
            Access::startedFlag(c) = true;
            c->Start();
            startedAny = true;
        }
        if (!startedAny) break;
    }
}

// ---- routines ----

uint64_t Engine::AddTask(std::unique_ptr<Task> t) {
    t->id = nextTaskId_++;
    t->waitFrame = frame;
    if (t->owner) ++Access::liveTasks(t->owner);
    uint64_t id = t->id;
    tasks_.push_back(std::move(t));
    return id;
}

Task* Engine::FindTask(uint64_t id) {
    // Tasks are kept in id order.
    auto it =
        std::lower_bound(tasks_.begin(), tasks_.end(), id,
                         [](const std::unique_ptr<Task>& t, uint64_t v) { return t->id < v; });
    if (it == tasks_.end() || (*it)->id != id || (*it)->done) return nullptr;
    return it->get();
}

void Engine::KillTask(Task* t) {
    if (t->done) return;
    t->done = true;
    if (t->owner) --Access::liveTasks(t->owner);
    t->pred = nullptr;
    if (t->running) return;  // the frame is destroyed once its resume returns
    for (auto it = t->stack.rbegin(); it != t->stack.rend(); ++it) it->destroy();
    t->stack.clear();
    t->call = nullptr;
}

void Engine::KillTasks(Behaviour* owner, bool routines, bool invokes) {
    if (Access::liveTasks(owner) == 0) return;
    for (auto& t : tasks_) {
        if (t->owner != owner || t->done) continue;
        if ((t->isInvoke() && invokes) || (!t->isInvoke() && routines)) KillTask(t.get());
    }
}

void Engine::ResumeTask(Task* t) {
    t->wait = Task::Wait::None;
    t->running = true;
    if (t->isInvoke()) {
        auto fn = t->call;  // the call may cancel its own task
        fn();
        t->running = false;
        if (!t->done) {
            if (t->repeat > 0) {
                t->wait = Task::Wait::GameTime;
                t->until += t->repeat;
                t->waitFrame = frame;
            } else {
                KillTask(t);
            }
        } else {
            t->call = nullptr;  // cancelled from inside its own call
        }
        return;
    }
    t->stack.back().resume();
    t->running = false;
    if (t->done) {
        for (auto it = t->stack.rbegin(); it != t->stack.rend(); ++it) it->destroy();
        t->stack.clear();
    }
}

void Engine::RunTasks() {
    size_t n = tasks_.size();  // tasks started now wait at least until the next frame
    for (size_t i = 0; i < n; ++i) {
        Task* t = tasks_[i].get();
        if (t->done || t->running || t->waitFrame >= frame) continue;
        bool ready = false;
        switch (t->wait) {
            case Task::Wait::None:
                ready = false;
                break;
            case Task::Wait::Frame:
                ready = true;
                break;
            case Task::Wait::GameTime:
                ready = time + kTimeEpsilon >= t->until;
                break;
            case Task::Wait::RealTime:
                ready = realTime + kTimeEpsilon >= t->until;
                break;
            case Task::Wait::Predicate:
                ready = t->pred && t->pred();
                break;
        }
        if (ready) ResumeTask(t);
    }
}

// ---- destruction and scenes ----

bool Engine::HasInvoke(const Behaviour* owner) {
    if (Access::liveTasks(const_cast<Behaviour*>(owner)) == 0) return false;
    for (auto& t : tasks_)
        if (t->owner == owner && !t->done && t->isInvoke()) return true;
    return false;
}

void Engine::ProcessDestroys() {
    if (!delayedDestroys.empty()) {
        std::vector<DelayedDestroy> keep;
        for (auto& d : delayedDestroys) {
            if (!d.target) continue;
            if (time + kTimeEpsilon >= d.at)
                Destroy(d.target.get());
            else
                keep.push_back(d);
        }
        delayedDestroys.swap(keep);
    }
    for (size_t i = 0; i < pendingDestroy.size(); ++i) {
        Object* o = pendingDestroy[i].get();
        if (!o) continue;
        if (auto* g = dynamic_cast<GameObject*>(o)) {
            Access::DestroyTree(g);
            auto& list = g->parentObject()
                             ? Access::Children(g->parentObject())
                             : Access::Roots(g->scene() ? g->scene() : sceneForNewObjects());
            auto it = std::find_if(list.begin(), list.end(), [g](auto& p) { return p.get() == g; });
            if (it != list.end()) list.erase(it);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            GameObject* owner = c->gameObject();
            if (Access::enableCalled(c)) {
                Access::enableCalled(c) = false;
                c->OnDisable();
            }
            if (Access::awoken(c)) c->OnDestroy();
            if (auto* b = dynamic_cast<Behaviour*>(c)) KillTasks(b, true, true);
            Unregister(c);
            auto& comps = const_cast<std::vector<std::unique_ptr<Component>>&>(owner->components());
            auto it =
                std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
            if (it != comps.end()) comps.erase(it);
        }
    }
    pendingDestroy.clear();
}

void Engine::DestroyScene(Scene* s) {
    auto& roots = Access::Roots(s);
    // By index: OnDestroy may spawn objects into this very scene; they go with it.
    for (size_t i = 0; i < roots.size(); ++i) Access::DestroyTree(roots[i].get());
    roots.clear();
}

void Engine::RequestScene(const std::string& name, std::shared_ptr<AsyncOperation> op) {
    Trace::Emit("load", Value::Object().set("scene", name));
    auto req = std::make_unique<SceneRequest>();
    req->name = name;
    req->op = std::move(op);
    if (sceneSource) {
        std::string error;
        req->build = sceneSource(name, error);
        if (!req->build) {
            std::fprintf(stderr, "Valdrenne: cannot load scene \"%s\": %s\n", name.c_str(),
                         error.c_str());
            if (req->op) req->op->Fail();
            return;
        }
    }
    request_ = std::move(req);
}

void Engine::SwitchTo(std::unique_ptr<Scene> scene) {
    PersistentStore::Flush();
    if (active_) DestroyScene(active_.get());
    ProcessDestroys();
    active_ = std::move(scene);
    Scene* s = active_.get();
    for (auto& r : Access::Roots(s)) Access::AdoptTree(r.get(), s);
    Trace::Emit("scene", Value::Object().set("name", s->name()));
    // Every object gets Awake/OnEnable before any Start, which runs in the next frame.
    for (size_t i = 0; i < Access::Roots(s).size(); ++i) {
        GameObject* r = Access::Roots(s)[i].get();
        if (r->activeInHierarchy()) Access::Activate(r);
    }
}

void Engine::ProcessSceneRequest() {
    if (!request_) return;
    SceneRequest& req = *request_;
    bool async = static_cast<bool>(req.op);
    if (req.build) {
        if (async) {
            // One slice of loading per frame, so progress bars move.
            bool more = req.build->Step();
            // In double, so that progress / 0.9 gives the share back (0.75, not 0.7499).
            req.op->progress_ = static_cast<float>(0.9 * std::min(1.0f, req.build->Progress()));
            if (more) return;
        } else {
            while (req.build->Step()) {
            }
        }
    }
    std::unique_ptr<SceneRequest> done = std::move(request_);
    std::unique_ptr<Scene> scene;
    if (done->build) {
        std::string error;
        scene = done->build->Take(error);
        if (!scene) {
            std::fprintf(stderr, "Valdrenne: cannot load scene \"%s\": %s\n", done->name.c_str(),
                         error.c_str());
            if (done->op) done->op->Fail();
            return;
        }
    } else {
        scene = std::make_unique<Scene>(done->name);
    }
    SwitchTo(std::move(scene));
    if (done->op) {
        done->op->progress_ = 1.0f;
        done->op->done_ = true;
    }
}

void Engine::Reset() {
    // Persistent objects first: what their OnDestroy spawns lands in the active scene.
    DestroyScene(&persistent_);
    if (active_) DestroyScene(active_.get());
    ProcessDestroys();
    active_.reset();
    for (auto& t : tasks_) KillTask(t.get());
    tasks_.clear();
    components.clear();
    pendingStart.clear();
    pendingDestroy.clear();
    delayedDestroys.clear();
    holes_ = 0;
    request_.reset();
    time = deltaTime = unscaledDeltaTime = realTime = 0;
    timeScale = 1;
    fixedAccumulator = 0;
    frame = 0;
    quitRequested = false;
    RunHooks(onReset);
}

}  // namespace runtime

using runtime::Engine;

const std::vector<Component*>& detail::AllComponents() {
    return Engine::Get().components;
}

// ---- Time ----

float Time::time() {
    return static_cast<float>(Engine::Get().time);
}
float Time::deltaTime() {
    Engine& e = Engine::Get();
    return static_cast<float>(e.inFixedStep ? e.settings.fixedStep : e.deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::Get().unscaledDeltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Get().realTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Engine::Get().settings.fixedStep);
}
float Time::timeScale() {
    return static_cast<float>(Engine::Get().timeScale);
}
void Time::setTimeScale(float s) {
    Engine::Get().timeScale = s < 0 ? 0 : s;
}
int Time::frameCount() {
    return static_cast<int>(Engine::Get().frame);
}

// ---- routines ----

void Routine::promise_type::unhandled_exception() {
    std::abort();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    std::coroutine_handle<> next = p.continuation;
    Task* t = p.task;
    if (t && !t->stack.empty() && t->stack.back() == h) t->stack.pop_back();
    h.destroy();
    // A routine ended from inside a nested one must not go on in its caller.
    if (t && t->done) return std::noop_coroutine();
    if (next) return next;
    if (t && !t->done) Engine::Get().KillTask(t);
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    Handle child = release();
    child.promise().task = parent.promise().task;
    child.promise().continuation = parent;
    Task* t = parent.promise().task;
    if (t) t->stack.push_back(child);
    // Ended already: the frames are freed once the current resume returns, unrun.
    if (t && t->done) return std::noop_coroutine();
    return child;
}

namespace detail {
void WaitFrames(Task* t) {
    if (!t) return;
    t->wait = Task::Wait::Frame;
    t->waitFrame = Engine::Get().frame;
}
void WaitGameTime(Task* t, double seconds) {
    if (!t) return;
    t->wait = Task::Wait::GameTime;
    t->until = Engine::Get().time + seconds;
    t->waitFrame = Engine::Get().frame;
}
void WaitRealTime(Task* t, double seconds) {
    if (!t) return;
    t->wait = Task::Wait::RealTime;
    t->until = Engine::Get().realTime + seconds;
    t->waitFrame = Engine::Get().frame;
}
void WaitPredicate(Task* t, std::function<bool()> pred) {
    if (!t) return;
    t->wait = Task::Wait::Predicate;
    t->pred = std::move(pred);
    t->waitFrame = Engine::Get().frame;
}
}  // namespace detail

namespace {
// Torn down by the destruction of its object: its routines were already ended, so a new one
// would outlive it.
bool tornDown(Behaviour* b) {
    return Access::destroyPending(b->gameObject()) && Access::registryIndex(b) < 0;
}
}  // namespace

Coroutine Behaviour::StartCoroutine(Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || tornDown(this)) {
        h.destroy();
        return {};
    }
    Engine& e = Engine::Get();
    auto task = std::make_unique<Task>();
    task->owner = this;
    task->stack.push_back(h);
    Task* raw = task.get();
    h.promise().task = raw;
    uint64_t id = e.AddTask(std::move(task));
    // Runs synchronously up to its first wait.
    e.ResumeTask(raw);
    return {id};
}

void Behaviour::StopCoroutine(Coroutine handle) {
    Engine& e = Engine::Get();
    if (Task* t = e.FindTask(handle.id); t && t->owner == this && !t->isInvoke()) e.KillTask(t);
}

void Behaviour::StopAllCoroutines() {
    Engine::Get().KillTasks(this, true, false);
}

bool Behaviour::IsRunning(Coroutine handle) const {
    Task* t = Engine::Get().FindTask(handle.id);
    return t && t->owner == this;
}

Coroutine Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    GameObject* go = gameObject();
    if (!fn || !go || !go->activeInHierarchy() || tornDown(this)) return {};
    Engine& e = Engine::Get();
    auto task = std::make_unique<Task>();
    task->owner = this;
    task->call = std::move(fn);
    task->repeat = rate > 0 ? rate : 0;
    task->wait = Task::Wait::GameTime;
    task->until = e.time + delay;
    return {e.AddTask(std::move(task))};
}

Coroutine Behaviour::Invoke(std::function<void()> fn, float delay) {
    return InvokeRepeating(std::move(fn), delay, 0);
}

void Behaviour::CancelInvoke() {
    Engine::Get().KillTasks(this, false, true);
}

bool Behaviour::IsInvoking() const {
    return Engine::Get().HasInvoke(this);
}

// ---- delayed destruction ----

void Destroy(Object* target, float delay) {
    if (!target) return;
    if (delay <= 0) {
        Destroy(target);
        return;
    }
    Engine& e = Engine::Get();
    e.delayedDestroys.push_back({Ref<Object>(target), e.time + delay});
}

// ---- SceneManager ----

namespace SceneManager {
void LoadScene(const std::string& name) {
    Engine::Get().RequestScene(name, nullptr);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Engine::Get().RequestScene(name, op);
    return op;
}

const std::string& ActiveSceneName() {
    static const std::string none;
    Scene* s = Engine::Get().activeScene();
    return s ? s->name() : none;
}

Scene* ActiveScene() {
    return Engine::Get().activeScene();
}

bool Exists(const std::string& name) {
    Engine& e = Engine::Get();
    if (!e.sceneSource) return true;
    std::string error;
    return e.sceneSource(name, error) != nullptr;
}
}  // namespace SceneManager

}  // namespace vd
