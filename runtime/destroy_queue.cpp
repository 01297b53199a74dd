/*
 * Defers destruction: Destroy only flags and queues a target, or stores it with a due time when a
 * delay is given, and Process does the work later. Process moves due targets into the same queue,
 * then walks it, letting the lifecycle tear an object down before its owner's list releases it.
 */
#include "runtime/destroy_queue.h"

#include <algorithm>

#include "runtime/engine.h"

namespace vd {

using detail::Access;
using runtime::Engine;

namespace runtime {

namespace {
// Tolerance for comparing accumulated frame times with a delay's end.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

void DestroyQueue::Add(Object* target) {
    pending_.emplace_back(target);
}

void DestroyQueue::AddDelayed(Object* target, double at) {
    delayed_.push_back({Ref<Object>(target), at});
}

void DestroyQueue::Process(double now) {
    if (!delayed_.empty()) {
        keep_.clear();
        for (auto& d : delayed_) {
            if (!d.target) continue;
            // Destroy appends to pending_, so a due target is handled by the loop below in this
            // same call.
            if (now + kTimeEpsilon >= d.at)
                Destroy(d.target.get());
            else
                keep_.push_back(d);
        }
        delayed_.swap(keep_);
    }
    Engine& e = Engine::Get();
    // By index: an OnDestroy may destroy more.
    for (size_t i = 0; i < pending_.size(); ++i) {
        Object* o = pending_[i].get();
        if (!o) continue;
        if (auto* g = dynamic_cast<GameObject*>(o)) {
            e.lifecycle().DestroyTree(g);
            // Its colliders and body have left in OnDestroy; should the physics world still
            // count anything of it, the objects above must not go on counting it.
            if (const int links = Access::linksBelow(g); links && g->parentObject())
                Access::CountLinks(g->parentObject(), -links);
            auto& list = g->parentObject()
                             ? Access::Children(g->parentObject())
                             : Access::Roots(g->scene() ? g->scene() : e.sceneForNewObjects());
            auto it = std::find_if(list.begin(), list.end(), [g](auto& p) { return p.get() == g; });
            // Erasing the owning pointer frees the object, so this comes after the steps that
            // still use g.
            if (it != list.end()) list.erase(it);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            e.lifecycle().DestroyComponent(c);
        }
    }
    pending_.clear();
}

void DestroyQueue::Clear() {
    pending_.clear();
    delayed_.clear();
}

}  // namespace runtime

void Destroy(Object* target) {
    if (!target) return;
    auto& life = Engine::Get().lifecycle();
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        // A repeated request stops here, so an object is queued once however often it is
        // destroyed.
        if (Access::destroyPending(g)) return;
        Access::destroyPending(g) = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (Access::destroyPending(c)) return;
        life.MarkDestroyed(c);
    }
    Engine::Get().destroyQueue().Add(target);
}

void Destroy(Object* target, float delay) {
    if (!target) return;
    // A zero or negative delay joins the queue at once. A delayed target is not flagged until it
    // falls due: at time 10 with delay 2 it waits for 12.
    if (delay <= 0) {
        Destroy(target);
        return;
    }
    Engine& e = Engine::Get();
    e.destroyQueue().AddDelayed(target, e.clock().time + delay);
}

}  // namespace vd
