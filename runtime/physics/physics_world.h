// The physics world of the run: Box2D bodies behind the colliders and rigid bodies, kept in
// step with the transforms, stepped by the frame loop (runtime-internal).
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics.h"
#include "runtime/physics/body_state.h"
#include "runtime/physics/collider_state.h"
#include "runtime/physics/contact_tracker.h"

namespace vd::runtime {

class PhysicsWorld {
  public:
    // The world; the first call hooks it into the frame loop and into Engine::Reset.
    static PhysicsWorld& Get();

    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);

    // Brings bodies and fixtures up to date with transforms and fields; cheap when nothing
    // moved. Runs before every step and every query.
    void Sync();
    // Sync before a query: skipped when no transform, layer or activation changed, no
    // collider or body came or went, and the frame is the same — consecutive casts (a
    // movement controller makes eleven) then share one sync. A change to a collider's own
    // fields (size, offset, trigger) reaches queries at the next frame, step or move.
    void SyncForQuery();
    // One fixed step: sync, simulate, move the objects of moving bodies, run contact hooks.
    void Step(float dt);
    // Drops every body and contact and restores gravity, cast options and the layer matrix.
    void Reset();

    // Re-runs the layer filter on live contacts after the collision matrix changed.
    void Refilter();

    b2World& world() { return *world_; }
    static ColliderState* StateOf(const Collider2D* c) {
        return static_cast<ColliderState*>(c->shapeHandle);
    }
    static BodyState* StateOf(const Rigidbody2D* rb) {
        return static_cast<BodyState*>(rb->bodyHandle);
    }
    // Applies the rigid body's fields (type, gravity scale, drag, mass...) to its Box2D body.
    void ApplyFields(BodyState& bs);

    Vec2 gravity{0, -9.81f};
    bool queriesHitTriggers = true;

  private:
    PhysicsWorld();
    void MakeWorld();
    void UpdateMass(BodyState& bs);
    void SyncBody(BodyState& bs);
    // The part of a collider's state that the check before every query reads, kept in one
    // array so that checking hundreds of colliders that did not move touches little memory.
    struct QuickCheck {
        const Collider2D* collider = nullptr;
        const Transform* transform = nullptr;
        ColliderState* state = nullptr;
        WorldPose pose;
        uint64_t bodyEpoch = 0;
        int layer = 0;
        bool applies = false;  // a box or circle on its own body, built: the fields below decide
        bool isTrigger = false;
        Vec2 offset, size;
        float radius = 0;
    };
    static bool Unchanged(const QuickCheck& q, const WorldPose& pose, uint64_t bodyEpoch);
    static void Remember(QuickCheck& q);
    void SyncCollider(ColliderState& cs, const WorldPose& pose);
    void Build(ColliderState& cs, BodyState* attach, const WorldPose& pose);
    void DestroyFixtures(ColliderState& cs);
    BodyState* FindAttachment(const Collider2D& c) const;
    void WriteBack(BodyState& bs);
    void FindTriggerOverlaps();

    ContactTracker contacts_;  // outlives the world, which holds a pointer to it
    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<QuickCheck> checks_;  // one per collider, in the same order
    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::unordered_map<const GameObject*, BodyState*> bodyOf_;
    uint64_t bodyEpoch_ = 1;  // bumped when a rigid body comes or goes
    uint64_t syncedTransformEpoch_ = 0;
    int64_t syncedFrame_ = -1;
    bool registrationChanged_ = true;
};

}  // namespace vd::runtime
