#include "runtime/lifecycle.h"

#include <algorithm>

#include "platform/reflect.h"
#include "runtime/engine.h"

namespace vd::runtime {

using detail::Access;
using detail::LifeState;

namespace {
LifeState& life(Component* c) {
    return Access::Life(c);
}
const LifeState& life(const Component* c) {
    return Access::Life(const_cast<Component*>(c));
}
// In a phase list: started, enabled and not on its way out.
bool Runs(const LifeState& s) {
    return s.started && s.enabled && !s.destroyPending;
}
// Ends the routines and delayed calls of a component going away. Only behaviours own any, so
// the count tells without a dynamic_cast for every component of a tree.
void EndTasks(Component* c) {
    if (Access::liveTasks(c) > 0)
        Engine::Get().scheduler().KillTasks(static_cast<Behaviour*>(c), true, true);
}
}  // namespace

bool Lifecycle::awoken(const Component* c) {
    return life(c).awoken;
}
bool Lifecycle::started(const Component* c) {
    return life(c).started;
}
bool Lifecycle::destroyPending(const Component* c) {
    return life(c).destroyPending;
}
bool Lifecycle::registered(const Component* c) {
    return life(c).registryIndex >= 0;
}

size_t Lifecycle::startQueueSize() const {
    return static_cast<size_t>(std::count_if(startQueue_.begin(), startQueue_.end(),
                                             [](Component* c) { return c != nullptr; }));
}

// ---- registry ----

void Lifecycle::Register(Component* c) {
    LifeState& s = life(c);
    if (s.registryIndex >= 0) return;
    s.registryIndex = static_cast<int>(all_.size());
    s.order = nextOrder_++;
    all_.push_back(c);
    // Registered after it woke (a template adopted by a scene): it may be waiting to start.
    if (s.enabled && !s.started) QueueStart(c);
    if (Runs(s)) JoinPhases(c);
}

void Lifecycle::Unregister(Component* c) {
    LifeState& s = life(c);
    if (s.registryIndex < 0) return;
    all_[s.registryIndex] = nullptr;
    s.registryIndex = -1;
    ++holes_;
    if (s.startSlot >= 0) {
        startQueue_[s.startSlot] = nullptr;
        s.startSlot = -1;
    }
    LeavePhases(c);
}

void Lifecycle::JoinPhases(Component* c) {
    LifeState& s = life(c);
    const uint8_t want = c->type().phases;
    if (s.registryIndex < 0 || s.phases == want) return;
    for (int p = 0; p < kPhaseCount; ++p) {
        const uint8_t bit = PhaseBit(static_cast<Phase>(p));
        if ((want & bit) && !(s.phases & bit)) phases_[p].Add(c, s.order);
    }
    s.phases = want;
}

void Lifecycle::LeavePhases(Component* c) {
    LifeState& s = life(c);
    if (s.phases == 0) return;
    for (int p = 0; p < kPhaseCount; ++p)
        if (s.phases & PhaseBit(static_cast<Phase>(p))) phases_[p].Remove(s.order);
    s.phases = 0;
}

void Lifecycle::QueueStart(Component* c) {
    LifeState& s = life(c);
    if (s.startSlot >= 0 || s.registryIndex < 0) return;
    s.startSlot = static_cast<int>(startQueue_.size());
    startQueue_.push_back(c);
}

// ---- single transitions ----

void Lifecycle::Awake(Component* c) {
    LifeState& s = life(c);
    if (s.awoken) return;
    s.awoken = true;
    c->Awake();
}

void Lifecycle::Enable(Component* c) {
    LifeState& s = life(c);
    if (s.enabled) return;
    s.enabled = true;
    if (!s.started)
        QueueStart(c);
    else if (Runs(s))
        JoinPhases(c);
    c->OnEnable();
}

void Lifecycle::Disable(Component* c) {
    LifeState& s = life(c);
    if (!s.enabled) return;
    s.enabled = false;
    LeavePhases(c);
    c->OnDisable();
}

void Lifecycle::Attached(GameObject* g, Component* c) {
    if (g->scene()) Register(c);
    if (!g->activeInHierarchy()) return;
    Awake(c);
    if (c->enabled() && g->activeInHierarchy()) Enable(c);
}

void Lifecycle::EnabledChanged(Behaviour* b) {
    GameObject* g = b->gameObject();
    if (!g || !g->activeInHierarchy() || !life(b).awoken) return;
    if (b->enabled())
        Enable(b);
    else
        Disable(b);
}

void Lifecycle::MarkDestroyed(Component* c) {
    LifeState& s = life(c);
    s.destroyPending = true;
    LeavePhases(c);
}

// ---- trees ----

void Lifecycle::ActivateTree(GameObject* g) {
    const auto& comps = g->components();
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (life(c).destroyPending) continue;
        if (!life(c).awoken) {
            Awake(c);
            if (!g->activeInHierarchy()) return;
        }
        if (c->enabled() && !life(c).enabled) {
            Enable(c);
            if (!g->activeInHierarchy()) return;
        }
    }
    const auto& children = g->children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i].get();
        if (child->activeSelf() && !Access::destroyPending(child)) ActivateTree(child);
        if (!g->activeInHierarchy()) return;
    }
}

void Lifecycle::DeactivateTree(GameObject* g) {
    const auto& comps = g->components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        Disable(c);
        EndTasks(c);
    }
    const auto& children = g->children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i].get();
        if (child->activeSelf()) DeactivateTree(child);
    }
}

void Lifecycle::DestroyTree(GameObject* g) {
    Access::destroyPending(g) = true;
    const auto& comps = g->components();
    // Index loops: hooks may add components or children, which must be torn down too.
    for (size_t i = 0; i < comps.size(); ++i) Disable(comps[i].get());
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        LeavePhases(c);
        if (life(c).awoken) c->OnDestroy();
        EndTasks(c);
        Unregister(c);
    }
    const auto& children = g->children();
    for (size_t i = 0; i < children.size(); ++i) DestroyTree(children[i].get());
}

void Lifecycle::DestroyComponent(Component* c) {
    GameObject* owner = c->gameObject();
    Disable(c);
    LeavePhases(c);
    if (life(c).awoken) c->OnDestroy();
    EndTasks(c);
    Unregister(c);
    auto& comps = Access::Components(owner);
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

// ---- the frame ----

void Lifecycle::RunStarts() {
    // A Start may enable or create components whose own Start must still run before their
    // first Update, so go round again while the queue fills. Nothing is freed during a Start
    // (destruction waits for the end of the frame), so the batch holds no dangling entry.
    while (!startQueue_.empty()) {
        startBatch_.clear();
        startBatch_.swap(startQueue_);
        for (Component* c : startBatch_)
            if (c) life(c).startSlot = -1;
        std::erase(startBatch_, nullptr);
        auto byOrder = [](Component* a, Component* b) { return life(a).order < life(b).order; };
        if (!std::is_sorted(startBatch_.begin(), startBatch_.end(), byOrder))
            std::sort(startBatch_.begin(), startBatch_.end(), byOrder);
        for (Component* c : startBatch_) {
            LifeState& s = life(c);
            // Left behind when disabled since: queued again by its next OnEnable.
            if (s.started || !s.enabled || s.destroyPending || !c->isActiveAndEnabled()) continue;
            s.started = true;
            JoinPhases(c);
            c->Start();
        }
    }
    startBatch_.clear();
}

void Lifecycle::Compact() {
    for (PhaseList& p : phases_) p.Compact();
    // Every reader skips the holes, so they are swept out only once they are a good share
    // of the list: an arrow or two going each frame would otherwise cost a walk over every
    // component of the scene.
    if (holes_ > 0 && holes_ * 4 >= all_.size()) {
        size_t w = 0;
        for (Component* c : all_) {
            if (!c) continue;
            life(c).registryIndex = static_cast<int>(w);
            all_[w++] = c;
        }
        all_.resize(w);
        holes_ = 0;
    }
}

void Lifecycle::Clear() {
    all_.clear();
    holes_ = 0;
    for (PhaseList& p : phases_) p.Clear();
    startQueue_.clear();
    startBatch_.clear();
}

}  // namespace vd::runtime
