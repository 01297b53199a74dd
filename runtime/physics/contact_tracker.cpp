#include "runtime/physics/contact_tracker.h"

#include <algorithm>

#include "runtime/engine.h"
#include "runtime/physics/body_state.h"
#include "runtime/physics/box2d_vectors.h"
#include "runtime/physics/layer_table.h"

namespace vd::runtime {

namespace {

// Their bits in TypeInfo::contactHooks.
constexpr uint8_t kTriggerEnterHook = 1, kTriggerExitHook = 2, kCollisionEnterHook = 4;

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
// components or destroy them. Only components whose type overrides the hook (`hook`, a bit of
// TypeInfo::contactHooks) are looked at: on the others it would do nothing. The list borrows
// the memory of `spare`, kept for the next call (a delivery from inside a hook would find it
// empty and make its own).
template <class F>
void ForEachReceiver(GameObject* go, uint8_t hook, std::vector<Ref<Component>>& spare, F&& call) {
    std::vector<Ref<Component>> receivers = std::move(spare);
    receivers.clear();
    for (const auto& c : go->components())
        if (c->type().contactHooks & hook) receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers)
        if (CanReceive(r.get())) call(r.get());
    receivers.clear();
    spare = std::move(receivers);
}

}  // namespace

uint32_t ContactTracker::HashOf(const Key& key) {
    const uint64_t h = (key.first * 0x9E3779B97F4A7C15ull ^ key.second) * 0xBF58476D1CE4E5B9ull;
    return static_cast<uint32_t>(h >> 32);
}

uint32_t ContactTracker::Find(const Key& key) const {
    if (slots_.empty()) return kNone;
    const uint32_t hash = HashOf(key);
    const size_t mask = slots_.size() - 1;
    for (size_t s = hash & mask;; s = (s + 1) & mask) {
        const uint64_t e = slots_[s];
        if (e == kEmpty) return kNone;
        if (HashIn(e) == hash && keys_[PairIn(e)] == key) return PairIn(e);
    }
}

size_t ContactTracker::SlotOf(uint32_t pair) const {
    const size_t mask = slots_.size() - 1;
    size_t s = HashOf(keys_[pair]) & mask;
    while (PairIn(slots_[s]) != pair) s = (s + 1) & mask;
    return s;
}

void ContactTracker::Place(uint32_t pair, uint32_t hash) {
    const size_t mask = slots_.size() - 1;
    size_t s = hash & mask;
    while (slots_[s] != kEmpty) s = (s + 1) & mask;
    slots_[s] = Entry(pair, hash);
}

void ContactTracker::Unindex(size_t hole) {
    // Pulls back the entries after the hole that may stand there, so that no probe stops early.
    const size_t mask = slots_.size() - 1;
    for (size_t s = (hole + 1) & mask; slots_[s] != kEmpty; s = (s + 1) & mask) {
        const size_t home = HashIn(slots_[s]) & mask;
        if (((s - home) & mask) >= ((s - hole) & mask)) {
            slots_[hole] = slots_[s];
            hole = s;
        }
    }
    slots_[hole] = kEmpty;
}

void ContactTracker::Reindex(size_t capacity) {
    slots_.assign(capacity, kEmpty);
    for (uint32_t i = 0; i < pairs_.size(); ++i) Place(i, HashOf(keys_[i]));
}

uint32_t ContactTracker::PairOf(const ColliderState& a, const ColliderState& b) {
    const bool aLower = a.id < b.id;
    const Key key = aLower ? Key{a.id, b.id} : Key{b.id, a.id};
    if ((pairs_.size() + 1) * 2 > slots_.size()) Reindex(std::max<size_t>(64, slots_.size() * 2));
    const uint32_t hash = HashOf(key);
    const size_t mask = slots_.size() - 1;
    size_t s = hash & mask;
    for (; slots_[s] != kEmpty; s = (s + 1) & mask) {
        const uint64_t e = slots_[s];
        if (HashIn(e) == hash && keys_[PairIn(e)] == key) return PairIn(e);
    }
    const auto fresh = static_cast<uint32_t>(pairs_.size());
    Pair& p = pairs_.emplace_back();
    keys_.push_back(key);
    touches_.emplace_back();
    p.a = aLower ? &a : &b;
    p.b = aLower ? &b : &a;
    p.trigger = a.isTrigger() || b.isTrigger();
    slots_[s] = Entry(fresh, hash);
    return fresh;
}

void ContactTracker::Drop(const std::vector<uint32_t>& pairs) {
    // From the top down, so that the last pair moved into a place is never one still to drop.
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        const uint32_t i = *it;
        Unindex(SlotOf(i));
        const auto last = static_cast<uint32_t>(pairs_.size() - 1);
        if (i != last) {
            uint64_t& e = slots_[SlotOf(last)];
            e = Entry(i, HashIn(e));
            pairs_[i] = pairs_[last];
            keys_[i] = keys_[last];
            touches_[i] = std::move(touches_[last]);
        }
        pairs_.pop_back();
        keys_.pop_back();
        touches_.pop_back();
    }
}

void ContactTracker::Push(Kind kind, uint32_t pair) {
    const Pair& p = pairs_[pair];
    Event& e = events_.emplace_back();
    e.kind = kind;
    e.a.reset(p.a->collider);
    e.b.reset(p.b->collider);
    if (kind == Kind::CollisionEnter) e.touch = std::move(touches_[pair]);  // read no more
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
    const uint32_t i = PairOf(*sa, *sb);
    Pair& p = pairs_[i];
    ++p.touching;
    Touch& t = touches_[i];
    if (p.trigger || p.reported || !t.points.empty()) return;
    // Remember how the collision began; the solver is about to change the velocities.
    const bool flip = sa->id > sb->id;  // Box2D's normal points from fixture A to fixture B
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const int n = contact->GetManifold()->pointCount;
    Vec2 normal = flip ? -V(wm.normal) : V(wm.normal);
    for (int k = 0; k < n; ++k) t.points.push_back({V(wm.points[k]), normal});
    b2Vec2 at = n > 0 ? wm.points[0] : contact->GetFixtureA()->GetBody()->GetWorldCenter();
    Vec2 va = V(contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at));
    Vec2 vb = V(contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at));
    t.velocityA = flip ? vb : va;
    t.velocityB = flip ? va : vb;
    const ColliderState& lo = flip ? *sb : *sa;
    const ColliderState& hi = flip ? *sa : *sb;
    t.bodyA.reset(lo.attached ? lo.attached->rb : nullptr);
    t.bodyB.reset(hi.attached ? hi.attached->rb : nullptr);
}

void ContactTracker::EndContact(b2Contact* contact) {
    ColliderState* sa = StateOf(contact->GetFixtureA());
    ColliderState* sb = StateOf(contact->GetFixtureB());
    if (!sa || !sb) return;
    // Pairs of a collider that left are gone already; their fixtures' ends mean nothing.
    const uint32_t i = Find(sa->id < sb->id ? Key{sa->id, sb->id} : Key{sb->id, sa->id});
    if (i != kNone && pairs_[i].touching > 0) --pairs_[i].touching;
}

void ContactTracker::ClearOverlapsOfStale() {
    for (Pair& p : pairs_)
        if (p.overlapping && (p.a->overlapStale || p.b->overlapStale)) p.overlapping = false;
}

void ContactTracker::MarkOverlap(const ColliderState& a, const ColliderState& b) {
    pairs_[PairOf(a, b)].overlapping = true;
}

void ContactTracker::ClearSensed() {
    for (const Key& key : sensed_)
        if (const uint32_t i = Find(key); i != kNone) pairs_[i].sensed = false;
    sensed_.clear();
}

void ContactTracker::MarkSensed(const ColliderState& a, const ColliderState& b) {
    const uint32_t i = PairOf(a, b);
    if (pairs_[i].sensed) return;
    pairs_[i].sensed = true;
    sensed_.push_back(keys_[i]);
}

namespace {
template <class Change>
void SortByKey(std::vector<Change>& changes) {
    auto byKey = [](const Change& x, const Change& y) { return x.key < y.key; };
    if (!std::is_sorted(changes.begin(), changes.end(), byKey))
        std::sort(changes.begin(), changes.end(), byKey);
}
}  // namespace

void ContactTracker::Forget(const ColliderState& s) {
    changes_.clear();
    const uint64_t id = s.id;
    const Key* keys = keys_.data();
    const auto n = static_cast<uint32_t>(keys_.size());
    for (uint32_t i = 0; i < n; ++i)
        if ((keys[i].first == id) | (keys[i].second == id)) changes_.push_back({keys[i], i});
    if (changes_.empty()) return;
    // In key order, as a delivery would end them.
    SortByKey(changes_);
    dropped_.clear();
    for (const Change& c : changes_) {
        if (pairs_[c.pair].reported && pairs_[c.pair].trigger) Push(Kind::TriggerExit, c.pair);
        dropped_.push_back(c.pair);
    }
    std::sort(dropped_.begin(), dropped_.end());
    Drop(dropped_);
}

void ContactTracker::Deliver() {
    changes_.clear();
    dropped_.clear();
    for (uint32_t i = 0; i < pairs_.size(); ++i) {
        const Pair& p = pairs_[i];
        const bool inside = p.touching > 0 || p.overlapping || p.sensed;
        if (inside != p.reported)
            changes_.push_back({keys_[i], i});
        else if (!inside)
            dropped_.push_back(i);  // began and ended unseen
    }
    // The store keeps no order: the events go out in key order.
    SortByKey(changes_);
    for (const Change& c : changes_) {
        Pair& p = pairs_[c.pair];
        p.reported = !p.reported;
        if (p.reported) {
            Push(p.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, c.pair);
        } else {
            if (p.trigger) Push(Kind::TriggerExit, c.pair);
            dropped_.push_back(c.pair);
        }
    }
    if (!dropped_.empty()) {
        std::sort(dropped_.begin(), dropped_.end());
        Drop(dropped_);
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
    const Touch& t = e.touch;
    Collider2D* sides[2] = {e.a.get(), e.b.get()};
    for (int i = 0; i < 2; ++i) {
        Collider2D* self = sides[i];
        Collider2D* other = sides[1 - i];
        if (!self || !other || !e.a || !e.b) return;
        switch (e.kind) {
            case Kind::TriggerEnter:
                ForEachReceiver(self->gameObject(), kTriggerEnterHook, receivers_,
                                [&](Component* c) { c->OnTriggerEnter2D(other); });
                break;
            case Kind::TriggerExit:
                ForEachReceiver(self->gameObject(), kTriggerExitHook, receivers_,
                                [&](Component* c) { c->OnTriggerExit2D(other); });
                break;
            case Kind::CollisionEnter: {
                Collision2D col;
                col.collider = other;
                col.otherCollider = self;
                col.rigidbody = i == 0 ? t.bodyB.get() : t.bodyA.get();
                col.relativeVelocity =
                    i == 0 ? t.velocityB - t.velocityA : t.velocityA - t.velocityB;
                for (const ContactPoint2D& cp : t.points)
                    col.contacts.push_back({cp.point, i == 0 ? -cp.normal : cp.normal});
                ForEachReceiver(self->gameObject(), kCollisionEnterHook, receivers_,
                                [&](Component* c) { c->OnCollisionEnter2D(col); });
                break;
            }
        }
    }
}

void ContactTracker::Clear() {
    pairs_.clear();
    keys_.clear();
    touches_.clear();
    slots_.clear();
    events_.clear();
    sensed_.clear();
}

}  // namespace vd::runtime
