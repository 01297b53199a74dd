#include "runtime/scenes.h"

#include <algorithm>
#include <cstdio>

#include "platform/trace.h"
#include "runtime/engine.h"
#include "runtime/persistent_store.h"

namespace vd::runtime {

using detail::Access;

struct Scenes::PendingSwitch {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<SceneBuild> build;
    // Frames the finished load still waits, so the full bar is drawn once before the switch.
    int holdFrames = -1;
};

Scenes::Scenes() = default;
Scenes::~Scenes() = default;

Scene* Scenes::forNewObjects() {
    if (!active_) active_ = std::make_unique<Scene>("");
    return active_.get();
}

void Scenes::DestroyScene(Scene* s) {
    auto& roots = Access::Roots(s);
    Lifecycle& life = Engine::Get().lifecycle();
    // By index: OnDestroy may spawn objects into this very scene; they go with it.
    for (size_t i = 0; i < roots.size(); ++i) life.DestroyTree(roots[i].get());
    roots.clear();
}

void Scenes::DestroyAll() {
    Engine& e = Engine::Get();
    // Persistent objects first: what their OnDestroy spawns lands in the active scene.
    DestroyScene(&persistent_);
    if (active_) DestroyScene(active_.get());
    e.destroyQueue().Process(e.clock().time);
    // What the queued destructions spawned goes too.
    if (active_) DestroyScene(active_.get());
    active_.reset();
    request_.reset();
}

void Scenes::Request(const std::string& name, std::shared_ptr<AsyncOperation> op) {
    Trace::Emit("load", Value::Object().set("scene", name));
    auto req = std::make_unique<PendingSwitch>();
    req->name = name;
    req->op = std::move(op);
    if (source_) {
        std::string error;
        req->build = source_(name, error);
        if (!req->build) {
            std::fprintf(stderr, "Valdrenne: cannot load scene \"%s\": %s\n", name.c_str(),
                         error.c_str());
            if (req->op) req->op->Fail();
            return;
        }
    }
    request_ = std::move(req);
}

void Scenes::SwitchTo(std::unique_ptr<Scene> scene) {
    Engine& e = Engine::Get();
    PersistentStore::Flush();
    if (active_) DestroyScene(active_.get());
    e.destroyQueue().Process(e.clock().time);
    active_ = std::move(scene);
    Scene* s = active_.get();
    if (onSwitch_) onSwitch_(*s);
    for (auto& r : Access::Roots(s)) Access::AdoptTree(r.get(), s);
    Trace::Emit("scene", Value::Object().set("name", s->name()));
    // Every object gets Awake/OnEnable before any Start, which runs in the next frame. Over a
    // copy of the roots: an Awake may move its object to the persistent scene. Nothing is
    // freed before the end of the frame, so the copy cannot dangle.
    activating_.clear();
    for (auto& r : Access::Roots(s)) activating_.push_back(r.get());
    for (GameObject* r : activating_)
        if (r->activeInHierarchy()) e.lifecycle().ActivateTree(r);
    activating_.clear();
}

void Scenes::ProcessRequest() {
    if (!request_) return;
    PendingSwitch& req = *request_;
    const bool async = static_cast<bool>(req.op);
    if (req.build) {
        if (async && req.holdFrames < 0) {
            // One slice of loading per frame, so progress bars move.
            const bool more = req.build->Step();
            // In double, so that progress / 0.9 gives the share back (0.75, not 0.7499).
            req.op->progress_ = static_cast<float>(0.9 * std::min(1.0f, req.build->Progress()));
            if (more) return;
            req.op->progress_ = 0.9f;
            req.holdFrames = 1;
            return;
        }
        if (async && req.holdFrames-- > 0) return;
        if (!async) {
            while (req.build->Step()) {
            }
        }
    }
    std::unique_ptr<PendingSwitch> done = std::move(request_);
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

}  // namespace vd::runtime

namespace vd::SceneManager {

using runtime::Engine;

void LoadScene(const std::string& name) {
    Engine::Get().scenes().Request(name, nullptr);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Engine::Get().scenes().Request(name, op);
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
    const auto& source = Engine::Get().scenes().source();
    if (!source) return true;
    std::string error;
    return source(name, error) != nullptr;
}

}  // namespace vd::SceneManager
