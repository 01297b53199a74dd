// Contacts between colliders, turned into the game's contact hooks (runtime-internal).
//
// Box2D reports begin and end per fixture pair while its world is locked, and knows nothing of
// pairs where neither body is dynamic. This keeps one record per collider pair, fed by Box2D's
// callbacks and by the world's own overlap tests, and after each step reports the pairs whose
// state changed: enter once, exit once, however many fixtures touch.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics.h"
#include "runtime/physics/collider_state.h"

namespace vd::runtime {

class ContactTracker final : public b2ContactListener, public b2ContactFilter {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // Colliders on layers that ignore each other form no contact.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    // Overlaps found by the world itself, between colliders of which neither is dynamic: those
    // of colliders marked stale end, to be found again if they still hold.
    void ClearOverlapsOfStale();
    void MarkOverlap(const ColliderState& a, const ColliderState& b);
    // What the triggers of bodies the world flies itself touch, found afresh every step in
    // place of the contacts Box2D would keep for them.
    void ClearSensed();
    void MarkSensed(const ColliderState& a, const ColliderState& b);

    // The collider leaves the world: its pairs end now (exits go out with the next delivery),
    // so that it meets whatever is still inside it as new when it comes back.
    void Forget(const ColliderState& s);

    // Reports the pairs that began or ended since the last delivery, then runs the hooks.
    void Deliver();
    // Exits of forgotten pairs wait for the next delivery.
    bool HasPendingEvents() const { return !events_.empty(); }
    void Clear();

  private:
    using Key = std::pair<uint64_t, uint64_t>;  // the ids, lower first
    // What the walks over every pair read, packed so that they stay in a few cache lines.
    // The states outlive the pair: the world forgets a collider before it drops its state.
    struct Pair {
        const ColliderState* a = nullptr;  // of the lower id
        const ColliderState* b = nullptr;
        int touching = 0;  // Box2D contacts between their fixtures that touch
        bool trigger = false;
        bool overlapping = false;
        bool sensed = false;    // touched by a trigger of a free-flying body this step
        bool reported = false;  // enter delivered, exit not yet
    };
    // The first touch of a collision, for OnCollisionEnter2D: kept apart, as only collisions
    // fill it.
    struct Touch {
        std::vector<ContactPoint2D> points;  // normals from a towards b
        Vec2 velocityA, velocityB;
        Ref<Rigidbody2D> bodyA, bodyB;
    };
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
    struct Event {
        Kind kind;
        Ref<Collider2D> a, b;
        Touch touch;  // of a CollisionEnter
    };
    // A pair that changed or ended in a delivery's walk.
    struct Change {
        Key key;
        uint32_t pair;
    };
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t PairOf(const ColliderState& a, const ColliderState& b);
    uint32_t Find(const Key& key) const;
    void Push(Kind kind, uint32_t pair);
    // Drops pairs (given in rising order) by moving the last ones into their places.
    void Drop(const std::vector<uint32_t>& pairs);
    void Dispatch(const Event& e);

    // The index: open addressing over the pairs, each slot the place of a pair in `pairs_` and
    // its key's hash (so that most probes need not look at the pair).
    static uint32_t HashOf(const Key& key);
    size_t SlotOf(uint32_t pair) const;  // the slot that holds a pair known to be there
    void Place(uint32_t pair, uint32_t hash);
    void Unindex(size_t slot);
    void Reindex(size_t capacity);
    static uint64_t Entry(uint32_t pair, uint32_t hash) { return uint64_t{hash} << 32 | pair; }
    static uint32_t PairIn(uint64_t entry) { return static_cast<uint32_t>(entry); }
    static uint32_t HashIn(uint64_t entry) { return static_cast<uint32_t>(entry >> 32); }
    static constexpr uint64_t kEmpty = UINT64_MAX;

    // One pair at the same place in each, in no particular order; the keys apart, as Forget
    // looks through all of them.
    std::vector<Pair> pairs_;
    std::vector<Key> keys_;
    std::vector<Touch> touches_;
    std::vector<uint64_t> slots_;  // a power of two, at most half full
    std::vector<Key> sensed_;      // the pairs marked sensed
    std::vector<Change> changes_;  // kept for their memory
    std::vector<uint32_t> dropped_;
    std::vector<Event> events_;
    std::vector<Event> spareBatch_;          // empty, its memory kept for the next delivery
    std::vector<Ref<Component>> receivers_;  // likewise, for every dispatch
};

}  // namespace vd::runtime
