#include "runtime/physics/contact_tracker.h"

#include "runtime/engine.h"
#include "runtime/physics/body_state.h"
#include "runtime/physics/box2d_vectors.h"
#include "runtime/physics/layer_table.h"

namespace vd::runtime {

namespace {

ColliderState* StateOf(b2Fixture* f) {
    return runtime::StateOf(f->GetUserData().pointer);
}

// Whether hooks may still run on the component: not destroyed, its object active.
bool CanReceive(Component* c) {
    if (!c || detail::Access::destroyPending(c)) return false;
    GameObject* go = c->gameObject();
    if (!go->activeInHierarchy()) return false;
    for (GameObject* g = go; g; g = g->parentObject())
        if (detail::Access::destroyPending(g)) return false;
    return true;
}

// Calls the hook on the object's components as they were when it began: a hook may add
// components or destroy them. The list borrows the memory of `spare`, kept for the next call
// (a delivery from inside a hook would find it empty and make its own).
template <class F>
void ForEachReceiver(GameObject* go, std::vector<Ref<Component>>& spare, F&& call) {
    std::vector<Ref<Component>> receivers = std::move(spare);
    receivers.clear();
    for (const auto& c : go->components()) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers)
        if (CanReceive(r.get())) call(r.get());
    receivers.clear();
    spare = std::move(receivers);
}

}  // namespace

ContactTracker::Pair& ContactTracker::PairOf(const ColliderState& a, const ColliderState& b) {
    Key key = a.id < b.id ? Key{a.id, b.id} : Key{b.id, a.id};
    auto [it, fresh] = pairs_.try_emplace(key);
    Pair& p = it->second;
    if (fresh) {
        const ColliderState& lo = a.id < b.id ? a : b;
        const ColliderState& hi = a.id < b.id ? b : a;
        p.a.reset(lo.collider);
        p.b.reset(hi.collider);
        p.trigger = a.isTrigger() || b.isTrigger();
        byHigher_.emplace(key.second, key.first);
    }
    return p;
}

bool ContactTracker::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const ColliderState* sa = StateOf(a);
    const ColliderState* sb = StateOf(b);
    if (!sa || !sb) return true;
    return !LayerTable::Get().Ignored(sa->layer, sb->layer);
}

void ContactTracker::BeginContact(b2Contact* contact) {
    ColliderState* sa = StateOf(contact->GetFixtureA());
    ColliderState* sb = StateOf(contact->GetFixtureB());
    if (!sa || !sb || sa == sb) return;
    Pair& p = PairOf(*sa, *sb);
    ++p.touching;
    if (p.trigger || p.reported || !p.points.empty()) return;
    // Remember how the collision began; the solver is about to change the velocities.
    const bool flip = sa->id > sb->id;  // Box2D's normal points from fixture A to fixture B
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const int n = contact->GetManifold()->pointCount;
    Vec2 normal = flip ? -V(wm.normal) : V(wm.normal);
    for (int i = 0; i < n; ++i) p.points.push_back({V(wm.points[i]), normal});
    b2Vec2 at = n > 0 ? wm.points[0] : contact->GetFixtureA()->GetBody()->GetWorldCenter();
    Vec2 va = V(contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at));
    Vec2 vb = V(contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at));
    p.velocityA = flip ? vb : va;
    p.velocityB = flip ? va : vb;
    const ColliderState& lo = flip ? *sb : *sa;
    const ColliderState& hi = flip ? *sa : *sb;
    p.bodyA.reset(lo.attached ? lo.attached->rb : nullptr);
    p.bodyB.reset(hi.attached ? hi.attached->rb : nullptr);
}

void ContactTracker::EndContact(b2Contact* contact) {
    ColliderState* sa = StateOf(contact->GetFixtureA());
    ColliderState* sb = StateOf(contact->GetFixtureB());
    if (!sa || !sb) return;
    // Pairs of a collider that left are gone already; their fixtures' ends mean nothing.
    auto it = pairs_.find(sa->id < sb->id ? Key{sa->id, sb->id} : Key{sb->id, sa->id});
    if (it != pairs_.end() && it->second.touching > 0) --it->second.touching;
}

void ContactTracker::ClearOverlapsOfStale() {
    auto stale = [](const Ref<Collider2D>& c) {
        const auto* s = c ? static_cast<const ColliderState*>(c->shapeHandle) : nullptr;
        return !s || s->overlapStale;
    };
    for (auto& [key, p] : pairs_)
        if (p.overlapping && (stale(p.a) || stale(p.b))) p.overlapping = false;
}

void ContactTracker::MarkOverlap(const ColliderState& a, const ColliderState& b) {
    PairOf(a, b).overlapping = true;
}

void ContactTracker::ClearSensed() {
    for (const Key& key : sensed_)
        if (auto it = pairs_.find(key); it != pairs_.end()) it->second.sensed = false;
    sensed_.clear();
}

void ContactTracker::MarkSensed(const ColliderState& a, const ColliderState& b) {
    Pair& p = PairOf(a, b);
    if (p.sensed) return;
    p.sensed = true;
    sensed_.push_back(a.id < b.id ? Key{a.id, b.id} : Key{b.id, a.id});
}

std::map<ContactTracker::Key, ContactTracker::Pair>::iterator ContactTracker::End(
    std::map<Key, Pair>::iterator it) {
    if (it->second.reported && it->second.trigger)
        events_.push_back({Kind::TriggerExit, std::move(it->second)});
    return pairs_.erase(it);
}

void ContactTracker::Forget(const ColliderState& s) {
    // In key order, as a delivery would end them: first the pairs with a lower partner...
    for (auto r = byHigher_.lower_bound({s.id, 0}); r != byHigher_.end() && r->first == s.id;
         r = byHigher_.erase(r))
        if (auto it = pairs_.find({r->second, s.id}); it != pairs_.end()) End(it);
    // ...then those with a higher one.
    for (auto it = pairs_.lower_bound({s.id, 0}); it != pairs_.end() && it->first.first == s.id;) {
        byHigher_.erase({it->first.second, s.id});
        it = End(it);
    }
}

void ContactTracker::Deliver() {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& p = it->second;
        const bool inside = p.touching > 0 || p.overlapping || p.sensed;
        if (inside && !p.reported) {
            p.reported = true;
            events_.push_back({p.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, p});
        } else if (!inside && p.reported) {
            p.reported = false;
            if (p.trigger) events_.push_back({Kind::TriggerExit, p});
        }
        if (!inside && !p.reported) {
            byHigher_.erase({it->first.second, it->first.first});
            it = pairs_.erase(it);
        } else
            ++it;
    }
    // Hooks may switch colliders off; what that ends goes out with the next step.
    // Both lists keep their memory from step to step: the batch is taken from the spare one,
    // which takes the events to come, and given back once dispatched.
    std::vector<Event> batch = std::move(spareBatch_);
    batch.swap(events_);
    for (const Event& e : batch) Dispatch(e);
    batch.clear();
    spareBatch_ = std::move(batch);
}

void ContactTracker::Dispatch(const Event& e) {
    const Pair& p = e.pair;
    Collider2D* sides[2] = {p.a.get(), p.b.get()};
    for (int i = 0; i < 2; ++i) {
        Collider2D* self = sides[i];
        Collider2D* other = sides[1 - i];
        if (!self || !other || !p.a || !p.b) return;
        switch (e.kind) {
            case Kind::TriggerEnter:
                ForEachReceiver(self->gameObject(), receivers_,
                                [&](Component* c) { c->OnTriggerEnter2D(other); });
                break;
            case Kind::TriggerExit:
                ForEachReceiver(self->gameObject(), receivers_,
                                [&](Component* c) { c->OnTriggerExit2D(other); });
                break;
            case Kind::CollisionEnter: {
                Collision2D col;
                col.collider = other;
                col.otherCollider = self;
                col.rigidbody = i == 0 ? p.bodyB.get() : p.bodyA.get();
                col.relativeVelocity =
                    i == 0 ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
                for (const ContactPoint2D& cp : p.points)
                    col.contacts.push_back({cp.point, i == 0 ? -cp.normal : cp.normal});
                ForEachReceiver(self->gameObject(), receivers_,
                                [&](Component* c) { c->OnCollisionEnter2D(col); });
                break;
            }
        }
    }
}

void ContactTracker::Clear() {
    pairs_.clear();
    byHigher_.clear();
    events_.clear();
    sensed_.clear();
}

}  // namespace vd::runtime
