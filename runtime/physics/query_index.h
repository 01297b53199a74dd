// Every fixture of the world boxed by its collider's layer, so that a cast or overlap visits
// only the layers of its mask instead of Box2D's one tree of everything (runtime-internal).
#pragma once

#include <box2d/box2d.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/physics/collider_state.h"

namespace vd::runtime {

// Whether two boxes do not overlap, as b2TestOverlap would not have them.
inline bool Apart(const b2AABB& a, const b2AABB& b) {
    return b.lowerBound.x > a.upperBound.x || b.lowerBound.y > a.upperBound.y ||
           a.lowerBound.x > b.upperBound.x || a.lowerBound.y > b.upperBound.y;
}

class QueryIndex {
  public:
    QueryIndex() { Clear(); }

    // Files the collider's fixtures by their boxes in Box2D and its layer now; again after
    // they moved.
    void Update(ColliderState& cs);
    // The same, put off until a query looks at the collider's layer: most of what moves in a
    // frame (arrows) is on layers that few casts see. A change of layer is filed at once.
    void Mark(ColliderState& cs);
    // Files the marked colliders on the layers of the mask. Inline: most casts find none.
    void Refresh(unsigned layerMask) {
        if (markedLayers_ & layerMask) RefreshMarked(layerMask);
    }
    void Remove(ColliderState& cs);
    void Clear();

    // Calls report(fixture) for each fixture child whose box meets `box`, on the layers of
    // the mask, as Box2D's own query reports them.
    template <class Report>
    void Query(const b2AABB& box, unsigned layerMask, Report&& report) const {
        QueryProxies(box, layerMask, [&report](const FixtureProxy& p) { report(p.fixture); });
    }
    // The same, reporting each fixture child's proxy.
    template <class Report>
    void QueryProxies(const b2AABB& box, unsigned layerMask, Report&& report) const {
        // Set bits only, lowest first: most casts look at one or two layers.
        for (uint32_t left = filled_ & layerMask; left; left &= left - 1) {
            const int layer = std::countr_zero(left);
            // Most queries meet few of the layers they look at: the bound, at hand, spares
            // the walk into the tree of the others.
            if (Apart(bounds_[layer], box)) continue;
            const b2DynamicTree& tree = (*trees_)[layer];
            BoxCallback<Report> cb{tree, report};
            tree.Query(&cb, box);
        }
    }
    // Box2D's ray cast over the layers of the mask: the callback's answer clips the ray for
    // the layers after too, and 0 ends the cast.
    void RayCast(b2RayCastCallback& callback, b2Vec2 from, b2Vec2 to, unsigned layerMask) const;

  private:
    template <class Report>
    struct BoxCallback {
        const b2DynamicTree& tree;
        Report& report;
        bool QueryCallback(int32 proxy) {
            report(*static_cast<const FixtureProxy*>(tree.GetUserData(proxy)));
            return true;
        }
    };
    // Widens the layer's bound to take in the box its tree now files for the proxy.
    void Bound(int layer, const b2DynamicTree& tree, int32_t proxy);
    using Trees = std::array<b2DynamicTree, 32>;
    void RefreshMarked(unsigned layerMask);
    void Place(ColliderState& cs);
    void Unmark(ColliderState& cs);

    std::unique_ptr<Trees> trees_;
    std::array<int, 32> counts_{};
    // Per layer, a box holding every box its tree files; it only grows while the layer
    // holds any fixture.
    std::array<b2AABB, 32> bounds_{};
    uint32_t filled_ = 0;                                 // bit per layer with any fixture
    std::array<std::vector<ColliderState*>, 32> marked_;  // by layer
    uint32_t markedLayers_ = 0;                           // bit per layer with any marked
};

}  // namespace vd::runtime
