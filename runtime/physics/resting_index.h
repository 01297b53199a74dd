// The colliders on no dynamic body, which Box2D never pairs with each other, boxed by layer so
// that the world's own overlap search finds the few a changed collider may meet
// (runtime-internal).
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/physics/collider_state.h"
#include "runtime/physics/layer_table.h"

namespace vd::runtime {

class RestingIndex {
  public:
    // What the overlap search reads of a filed collider, kept by its proxy in one cache line,
    // so that a candidate the tree finds costs one look rather than several into its state.
    // Its layer is its bucket's, and whether it is a trigger its tree's.
    struct alignas(64) Filed {
        b2AABB fat;     // the box the tree holds it under
        b2AABB placed;  // its BoxOf at its last update
        ColliderState* state = nullptr;
        const b2Body* body = nullptr;
        const GameObject* object = nullptr;
        uint32_t changedIn = 0;    // the search that last found it changed; 0: none
        uint32_t changedSlot = 0;  // its place among the changed colliders of that search
    };

    RestingIndex() { Clear(); }

    // Whether the index holds the collider at all: built, with fixtures, on no dynamic body.
    static bool Holds(const ColliderState& cs) {
        return cs.built && !cs.fixtures.empty() && !cs.dynamic();
    }
    // Files the collider by its layer and body as they are now and `box`, its BoxOf, or takes
    // it out when the index does not hold it.
    void Update(ColliderState& cs, const b2AABB& box);
    void Remove(ColliderState& cs);
    void Clear();

    // The box a filed collider is kept under: its BoxOf at some update, grown by a margin.
    const b2AABB& FiledBox(const ColliderState& cs) const { return FiledOf(cs).fat; }

    // The record of a filed collider. Its box is the BoxOf at its last update: as it is now
    // while its body and fixtures are as they were then.
    const Filed& FiledOf(const ColliderState& cs) const {
        const Bucket& b = (*buckets_)[cs.restingBucket];
        return cs.restingTriggerProxy >= 0 ? b.triggers.filed[cs.restingTriggerProxy]
                                           : b.solids.filed[cs.restingProxy];
    }
    // Notes in the record of a filed collider that the search under way found it changed, at
    // `slot` among those. Searches are counted from 1.
    void MarkChanged(const ColliderState& cs, uint32_t slot) {
        Filed& f = const_cast<Filed&>(FiledOf(cs));
        f.changedIn = searches_;
        f.changedSlot = slot;
    }
    // Asks the cache for the record of the collider, if filed.
    void Prefetch(const ColliderState& cs) const {
        if (cs.restingBucket >= 0) __builtin_prefetch(&FiledOf(cs));
    }
    // Begins a search: the marks of the last one stand no more. Returns its number.
    uint32_t BeginSearch() { return ++searches_; }

    // Calls visit(filed, trigger) for each filed collider whose box meets `box` and whose
    // layer `layers` lets meet `layer`: every kind, or triggers only.
    template <class Visit>
    void Query(const b2AABB& box, int layer, bool triggersOnly, const LayerTable& layers,
               Visit&& visit) const {
        const Buckets& b = *buckets_;
        const uint64_t met = ~uint64_t{layers.IgnoredBy(layer)};
        const uint64_t triggers = triggerFilled_ & met;
        const uint64_t solids = triggersOnly ? 0 : solidFilled_ & met;
        for (uint64_t left = triggers | solids; left; left &= left - 1) {
            const int i = std::countr_zero(left);
            if ((triggers >> i) & 1u) Search(b[i].triggers, true, box, visit);
            if ((solids >> i) & 1u) Search(b[i].solids, false, box, visit);
        }
    }

  private:
    // The 32 layers, and one for colliders on any other number, which meets every layer.
    static constexpr int kBuckets = 33;
    struct Tree {
        b2DynamicTree boxes;
        std::vector<Filed> filed;     // by proxy
        std::vector<int32_t> leaves;  // the proxies filed, in no order
        std::vector<size_t> slot;     // by proxy: its place in `leaves`
    };
    // Up to this many boxes are quicker to look through one by one than to walk down to.
    static constexpr size_t kFewLeaves = 8;
    // Each collider is in one tree of its bucket, by whether it is a trigger.
    struct Bucket {
        Tree solids, triggers;
    };
    using Buckets = std::array<Bucket, kBuckets>;
    template <class Visit>
    struct Callback {
        const Tree& tree;
        bool triggers;
        Visit& visit;
        bool QueryCallback(int32 proxy) {
            visit(tree.filed[proxy], triggers);
            return true;
        }
    };
    template <class Visit>
    static void Search(const Tree& tree, bool triggers, const b2AABB& box, Visit& visit) {
        Callback<Visit> cb{tree, triggers, visit};
        if (tree.leaves.size() > kFewLeaves) {
            tree.boxes.Query(&cb, box);
            return;
        }
        // The same boxes the walk down the tree would find, by the same test.
        for (const int32_t proxy : tree.leaves)
            if (b2TestOverlap(tree.filed[proxy].fat, box)) cb.QueryCallback(proxy);
    }
    static int BucketOf(int layer) { return layer >= 0 && layer < 32 ? layer : 32; }
    void Place(Tree& tree, int32_t& proxy, const b2AABB& box, ColliderState& cs, uint64_t& filled,
               int bucket);
    void Take(Tree& tree, int32_t& proxy, uint64_t& filled, int bucket);

    std::unique_ptr<Buckets> buckets_;
    uint64_t solidFilled_ = 0, triggerFilled_ = 0;  // bit per bucket whose tree holds any
    uint32_t searches_ = 0;
};

// The box around all fixtures of a built collider.
b2AABB BoxOf(const ColliderState& cs);
// The same for a collider whose body is where its view says (the search has just seen it),
// from its copied corners where it has them.
b2AABB BoxOfSeen(ColliderState& cs);

}  // namespace vd::runtime
