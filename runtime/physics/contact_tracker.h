// Contacts between colliders, turned into the game's contact hooks (runtime-internal).
//
// Box2D reports begin and end per fixture pair while its world is locked, and knows nothing of
// pairs where neither body is dynamic. This keeps one record per collider pair, fed by Box2D's
// callbacks and by the world's own overlap tests, and after each step reports the pairs whose
// state changed: enter once, exit once, however many fixtures touch.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <set>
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
    struct Pair {
        Ref<Collider2D> a, b;  // a has the lower id
        bool trigger = false;
        int touching = 0;  // Box2D contacts between their fixtures that touch
        bool overlapping = false;
        bool sensed = false;    // touched by a trigger of a free-flying body this step
        bool reported = false;  // enter delivered, exit not yet
        // The first touch of a collision, for OnCollisionEnter2D.
        std::vector<ContactPoint2D> points;  // normals from a towards b
        Vec2 velocityA, velocityB;
        Ref<Rigidbody2D> bodyA, bodyB;
    };
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
    struct Event {
        Kind kind;
        Pair pair;
    };
    using Key = std::pair<uint64_t, uint64_t>;

    Pair& PairOf(const ColliderState& a, const ColliderState& b);
    // Drops a pair the collider leaves with, its exit (if due) to go out with the next delivery.
    std::map<Key, Pair>::iterator End(std::map<Key, Pair>::iterator it);
    void Dispatch(const Event& e);

    std::map<Key, Pair> pairs_;
    // The key of every pair turned round, so that the pairs where a collider has the higher
    // id are found without walking all of them.
    std::set<Key> byHigher_;
    std::vector<Key> sensed_;  // the pairs marked sensed
    std::vector<Event> events_;
    std::vector<Event> spareBatch_;          // empty, its memory kept for the next delivery
    std::vector<Ref<Component>> receivers_;  // likewise, for every dispatch
};

}  // namespace vd::runtime
