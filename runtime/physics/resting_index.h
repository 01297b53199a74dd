// The colliders on no dynamic body, which Box2D never pairs with each other, boxed by layer so
// that the world's own overlap search finds the few a changed collider may meet
// (runtime-internal).
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>

#include "runtime/physics/collider_state.h"
#include "runtime/physics/layer_table.h"

namespace vd::runtime {

class RestingIndex {
  public:
    RestingIndex() { Clear(); }

    // Whether the index holds the collider at all: built, with fixtures, on no dynamic body.
    static bool Holds(const ColliderState& cs);
    // Files the collider by its layer and body as they are now and `box`, its BoxOf, or takes
    // it out when the index does not hold it.
    void Update(ColliderState& cs, const b2AABB& box);
    void Remove(ColliderState& cs);
    void Clear();

    // The box a filed collider is kept under in the tree that a query for triggers only, or
    // for every kind, looks in: its BoxOf at some update, grown by a margin.
    const b2AABB& FiledBox(const ColliderState& cs, bool triggersOnly) const {
        const Bucket& b = (*buckets_)[cs.restingBucket];
        return triggersOnly ? b.triggers.GetFatAABB(cs.restingTriggerProxy)
                            : b.all.GetFatAABB(cs.restingProxy);
    }

    // Calls visit(other) for each filed collider whose box meets `box` and whose layer
    // `layers` lets meet `layer`: every kind, or triggers only.
    template <class Visit>
    void Query(const b2AABB& box, int layer, bool triggersOnly, const LayerTable& layers,
               Visit&& visit) const {
        const Buckets& b = *buckets_;
        const uint64_t filled = triggersOnly ? triggerFilled_ : allFilled_;
        for (int i = 0; i < kBuckets; ++i) {
            if (!((filled >> i) & 1u)) continue;
            if (i < 32 && layers.Ignored(layer, i)) continue;
            const b2DynamicTree& tree = triggersOnly ? b[i].triggers : b[i].all;
            Callback<Visit> cb{tree, visit};
            tree.Query(&cb, box);
        }
    }

  private:
    // The 32 layers, and one for colliders on any other number, which meets every layer.
    static constexpr int kBuckets = 33;
    struct Bucket {
        b2DynamicTree all, triggers;
        int allCount = 0, triggerCount = 0;
    };
    using Buckets = std::array<Bucket, kBuckets>;
    template <class Visit>
    struct Callback {
        const b2DynamicTree& tree;
        Visit& visit;
        bool QueryCallback(int32 proxy) {
            visit(*static_cast<ColliderState*>(tree.GetUserData(proxy)));
            return true;
        }
    };
    static int BucketOf(int layer) { return layer >= 0 && layer < 32 ? layer : 32; }
    void Place(b2DynamicTree& tree, int& count, int32_t& proxy, const b2AABB& box,
               ColliderState& cs, uint64_t& filled, int bucket);
    void Take(b2DynamicTree& tree, int& count, int32_t& proxy, uint64_t& filled, int bucket);

    std::unique_ptr<Buckets> buckets_;
    uint64_t allFilled_ = 0, triggerFilled_ = 0;  // bit per bucket that holds any
};

// The box around all fixtures of a built collider.
b2AABB BoxOf(const ColliderState& cs);

}  // namespace vd::runtime
