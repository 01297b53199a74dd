// The physics world of the run: Box2D bodies behind the colliders and rigid bodies, kept in
// step with the transforms, stepped by the frame loop (runtime-internal).
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics.h"
#include "runtime/engine.h"
#include "runtime/moved_objects.h"
#include "runtime/physics/body_state.h"
#include "runtime/physics/collider_state.h"
#include "runtime/physics/contact_tracker.h"
#include "runtime/physics/pair_verdicts.h"
#include "runtime/physics/query_index.h"
#include "runtime/physics/resting_index.h"

namespace vd::runtime {

class PhysicsWorld {
  public:
    // The world; the first call hooks it into the frame loop and into Engine::Reset.
    static PhysicsWorld& Get() {
        static PhysicsWorld w;
        return w;
    }

    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);

    // Brings every body and fixture up to date with transforms and fields; reads the poses
    // of moved objects only. Runs before every step and the first query of a frame. Returns
    // whether anything changed.
    bool Sync();
    // Sync before a query against the layers of `layerMask`: the first of a frame (or after a
    // collider or body came or went) syncs all; later ones sync only the objects that moved
    // since, so the casts of a movement controller cost nothing for the colliders around it,
    // and colliders on layers the query cannot see wait for one that can, or for the step. A
    // change to a collider's own fields (size, offset, trigger) reaches queries at the next
    // frame or step.
    // Inline: a movement controller casts several times between moves, with nothing to sync.
    void SyncForQuery(int layerMask = ~0) {
        const auto mask = static_cast<unsigned>(layerMask);
        if (registrationChanged_ || engine_.clock().frame != syncedFrame_ ||
            (deferredLayers_ & mask) || !MovedObjects::List().empty())
            SyncChanged(mask);
        queries_.Refresh(mask);
    }
    // One fixed step: sync, simulate, move the objects of moving bodies, run contact hooks.
    // Skipped when nothing moved or changed and no body can move by itself.
    void Step(float dt);
    // Steps that ran Box2D, for tests and benchmarks.
    int64_t simulatedSteps() const { return simulatedSteps_; }
    // Drops every body and contact and restores gravity, cast options and the layer matrix.
    void Reset();

    // Re-runs the layer filter on live contacts after the collision matrix changed.
    void Refilter();

    b2World& world() { return *world_; }
    // The fixtures by layer, for casts and overlaps; current on the layers of the mask after
    // SyncForQuery(mask).
    const QueryIndex& queries() const { return queries_; }
    static ColliderState* StateOf(const Collider2D* c) {
        return static_cast<ColliderState*>(c->shapeHandle);
    }
    static BodyState* StateOf(const Rigidbody2D* rb) {
        return static_cast<BodyState*>(rb->bodyHandle);
    }
    // Applies the rigid body's fields (type, gravity scale, drag, mass...) to its Box2D body.
    // Returns whether any field changed.
    bool ApplyFields(BodyState& bs);
    // Whether the rigid body's fields are those last applied; inline, as every sync asks it
    // of every body.
    static bool FieldsApplied(const BodyState& bs) {
        const Rigidbody2D& rb = *bs.rb;
        return rb.bodyType == bs.type && rb.gravityScale == bs.gravityScale && rb.drag == bs.drag &&
               rb.angularDrag == bs.angularDrag && rb.freezeRotation == bs.freezeRotation &&
               rb.mass == bs.mass && !bs.massDirty;
    }

    Vec2 gravity{0, -9.81f};
    bool queriesHitTriggers = true;
    // Whether dynamic bodies with only triggers are stepped by the world itself rather than
    // by Box2D (free_flight.h); the same either way, off only to prove that.
    bool freeFlight = true;

  private:
    PhysicsWorld();
    void MakeWorld();
    void UpdateMass(BodyState& bs);
    // A collider on the body came, went or moved on it: its mass is made again before the
    // next step, or at the next sync of a moved body.
    void MarkMassDirty(BodyState& bs);
    bool SyncBody(BodyState& bs);
    // Whether SyncBody would find nothing to do: fields as applied, nothing above it moved.
    // Inline, as every sync asks it of every body.
    bool Settled(const BodyState& bs) const {
        return FieldsApplied(bs) && !bs.moved && objectsWithBody_ == bodies_.size();
    }
    // Visits every moved object and everything below it, then forgets the moves.
    template <class Visit>
    void ForEachMoved(Visit&& visit);
    // Marks the colliders of moved objects (and of everything below them) for a pose check;
    // those on layers the mask cannot see wait in `deferred_`.
    void MarkMoved(unsigned layerMask);
    // Sync() for a query against the mask: moved colliders on their own object's body that
    // the mask cannot see wait for the step, or for a query that sees them.
    bool SyncSeen(unsigned layerMask);
    // Syncs the bodies of moved objects, and their colliders that the mask sees; the others
    // wait in `deferred_`.
    void SyncMoved(unsigned layerMask);
    // SyncForQuery's work when anything may have changed.
    void SyncChanged(unsigned layerMask);
    // Syncs the waiting colliders that the mask sees.
    void SyncDeferred(unsigned layerMask);
    void ForgetDeferred(unsigned layerMask = ~0u);
    bool AnyBodyMoving() const;
    // Before a step of `dt`: Box2D pairs fixtures only with those of dynamic bodies, so a
    // body that no dynamic collider can meet leaves its broad phase, and a resting kinematic
    // one its solver too; they come back when that changes. Dynamic bodies with only
    // triggers fly free of Box2D, where the world can step them exactly as it would.
    void ChooseSimulated(float dt);
    // What the triggers of the bodies flying free touch where the step starts, as Box2D's
    // contacts would find it: every collider whose layer meets theirs, on any other body.
    void SenseFreeFlyers();
    // The part of a collider's state that the check before every query reads, kept in one
    // array so that checking hundreds of colliders that did not move touches little memory.
    struct QuickCheck {
        // First what the check of an unmoved collider reads.
        const Collider2D* collider = nullptr;
        bool dirty = true;     // its object or a parent moved since the last look
        bool applies = false;  // a box or circle, built: the fields below decide
        bool reattach = true;  // a rigid body came or went on its object or above since it looked
        bool isTrigger = false;
        bool box = false;  // else a circle
        Vec2 offset, size;
        float radius = 0;
        // The rigid body it rides on, and that body's frame when its fixtures were placed.
        const b2Body* body = nullptr;
        Vec2 framePosition;
        float frameCos = 1, frameSin = 0;

        const Transform* transform = nullptr;
        ColliderState* state = nullptr;
        const BodyState* ownBody = nullptr;  // the body it rides, when on its own object
        int layer = 0;
        WorldPose pose;
    };
    // Drops the empty checks, keeping the order of the others.
    void SweepChecks();
    // Whether the collider's own fields are those its fixtures were made from. Not its layer:
    // a change of layer lists its object as moved, which marks the check dirty.
    static bool FieldsUnchanged(const QuickCheck& q);
    // Whether the body it rides on (if any) is where it was at the last look.
    static bool FrameUnchanged(const QuickCheck& q);
    static bool Unchanged(const QuickCheck& q, const WorldPose& pose);
    static void Remember(QuickCheck& q);
    // Marks the collider's check and files it among the waiting ones.
    void Defer(ColliderState& cs, QuickCheck& q);
    // Whether the moved collider may wait, for a query against the mask.
    bool Waits(const QuickCheck& q, unsigned layerMask) const;
    // Returns whether fixtures or their body changed.
    bool SyncCollider(ColliderState& cs, const WorldPose& pose);
    // Checks one collider against its pose now (`known` if given, else worked out); returns
    // whether it changed.
    bool SyncOne(QuickCheck& q, const WorldPose* known = nullptr);
    void Build(ColliderState& cs, BodyState* attach, const WorldPose& pose);
    void DestroyFixtures(ColliderState& cs);
    BodyState* FindAttachment(const Collider2D& c) const;
    void WriteBack(BodyState& bs);
    // Overlaps between colliders of which neither is dynamic, which Box2D leaves alone: only
    // the colliders that changed since the last search look for them again.
    void FindTriggerOverlaps();

    Engine& engine_;           // kept: every query reads its frame count
    ContactTracker contacts_;  // outlives the world, which holds a pointer to it
    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<QuickCheck> checks_;  // one per collider, in the same order, and empty ones
    size_t emptyChecks_ = 0;          // those of colliders that left, not yet swept out
    std::vector<std::unique_ptr<BodyState>> bodies_;
    // Moved, and seen by no query since: by layer, so a query visits only those it sees.
    std::array<std::vector<ColliderState*>, 32> deferred_;
    uint32_t deferredLayers_ = 0;        // bit per layer with any waiting
    std::vector<BodyState*> massDirty_;  // marked by their colliders since the last sync
    std::vector<BodyState*> flyers_;     // flying free in the step under way
    std::vector<BodyState*> moving_;     // flyers and those Box2D steps, in the bodies' order
    // What the world holds of one object, reached from the object itself.
    struct ObjectLink {
        BodyState* body = nullptr;  // the first registered of its rigid bodies
        std::vector<ColliderState*> colliders;
    };
    static ObjectLink* LinkOf(const GameObject* g) {
        return static_cast<ObjectLink*>(detail::Access::physicsLink(g));
    }
    ObjectLink& MakeLink(GameObject* g);
    // Drops the link once it holds nothing.
    void TrimLink(GameObject* g);
    // A rigid body came or went on the object: the colliders on it and below it look again for
    // the body they ride.
    void MarkReattach(const GameObject* g);
    std::unordered_map<const GameObject*, ObjectLink> links_;
    size_t objectsWithBody_ = 0;
    int offTable_ = 0;  // colliders with fixtures on layers outside the layer table
    RestingIndex resting_;
    PairVerdicts verdicts_;  // of the overlap search
    QueryIndex queries_;
    std::vector<ColliderState*> stale_;  // reused by each search
    std::vector<b2AABB> staleBoxes_;     // their boxes, where the resting index holds them
    uint64_t matrixSeen_ = 0;
    int64_t syncedFrame_ = -1;
    int64_t simulatedSteps_ = 0;
    bool registrationChanged_ = true;
    bool changedSinceStep_ = true;  // anything synced or registered since the last step
};

}  // namespace vd::runtime
