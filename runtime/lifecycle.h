// The one owner of component states (created, awoken, enabled or disabled, started,
// destroyed) and of the transitions between them. Every hook of the object model is called
// from here. It also keeps the registry of live components, the start queue and, per frame
// phase, the components whose type overrides that phase (runtime-internal).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/object.h"
#include "runtime/phase_list.h"

namespace vd::runtime {

class Lifecycle {
  public:
    // ---- registry: components of loaded scenes, in creation order (holes are nullptr) ----
    void Register(Component* c);
    void Unregister(Component* c);
    const std::vector<Component*>& all() const { return all_; }

    // ---- transitions ----
    // A component was just added to `g`: registers it and wakes it when `g` is active.
    void Attached(GameObject* g, Component* c);
    // Behaviour::setEnabled after its flag changed.
    void EnabledChanged(Behaviour* b);
    // The object became active or inactive in the hierarchy: hooks down its tree.
    void ActivateTree(GameObject* g);
    void DeactivateTree(GameObject* g);
    // Marks a component for destruction at the end of the frame: no more phases for it.
    void MarkDestroyed(Component* c);
    // Tears down an object's tree now: OnDisable of each object's components, then their
    // OnDestroy, then the children; every component leaves the registry.
    void DestroyTree(GameObject* g);
    // Tears down one component now (OnDisable, OnDestroy) and removes it from its object.
    void DestroyComponent(Component* c);

    // ---- the frame ----
    // Start for every component that is enabled and has not started, in creation order; what
    // a Start enables or creates starts in the same call.
    void RunStarts();
    // Calls `hook` on each started, enabled component whose type overrides the phase.
    template <class F>
    void Walk(Phase p, F&& hook) {
        phases_[static_cast<int>(p)].Walk(hook);
    }
    // Drops holes left by removals (end of frame).
    void Compact();
    // Forgets every component (the objects are gone).
    void Clear();

    // ---- queries ----
    static bool awoken(const Component* c);
    static bool started(const Component* c);
    static bool destroyPending(const Component* c);
    static bool registered(const Component* c);
    // Components in a phase list (tests and benchmarks).
    size_t phaseSize(Phase p) const { return phases_[static_cast<int>(p)].size(); }
    size_t startQueueSize() const;

  private:
    void Awake(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void JoinPhases(Component* c);
    void LeavePhases(Component* c);
    void QueueStart(Component* c);

    std::vector<Component*> all_;
    size_t holes_ = 0;
    uint64_t nextOrder_ = 1;
    std::array<PhaseList, kPhaseCount> phases_;
    std::vector<Component*> startQueue_;  // holes are nullptr
    std::vector<Component*> startBatch_;  // the queue being worked on, reused
};

}  // namespace vd::runtime
