#include "runtime/physics/query_index.h"

#include <algorithm>
#include <cmath>

namespace vd::runtime {

namespace {

constexpr float kStretch = 3;

// Box2D tests shapes in float: the margin outgrows its rounding at any distance from the
// origin.
b2AABB Widened(const b2AABB& box) {
    const float far = std::max(std::max(std::fabs(box.lowerBound.x), std::fabs(box.lowerBound.y)),
                               std::max(std::fabs(box.upperBound.x), std::fabs(box.upperBound.y)));
    const float margin = 1e-3f + 1e-5f * far;
    b2AABB wide;
    wide.lowerBound = box.lowerBound - b2Vec2(margin, margin);
    wide.upperBound = box.upperBound + b2Vec2(margin, margin);
    return wide;
}

class RayCallback {
  public:
    RayCallback(const b2DynamicTree& tree, b2RayCastCallback& callback, float& maxFraction,
                bool& ended)
        : tree_(tree), callback_(callback), maxFraction_(maxFraction), ended_(ended) {}

    // As b2World::RayCast tests and reports each fixture.
    float RayCastCallback(const b2RayCastInput& input, int32 proxy) {
        const auto* p = static_cast<const FixtureProxy*>(tree_.GetUserData(proxy));
        b2RayCastOutput output;
        if (!p->fixture->RayCast(&output, input, p->child)) return input.maxFraction;
        const float fraction = output.fraction;
        const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        const float answer = callback_.ReportFixture(p->fixture, point, output.normal, fraction);
        if (answer == 0.0f) ended_ = true;
        if (answer > 0.0f) maxFraction_ = answer;
        return answer;
    }

  private:
    const b2DynamicTree& tree_;
    b2RayCastCallback& callback_;
    float& maxFraction_;
    bool& ended_;
};

}  // namespace

void QueryIndex::Clear() {
    trees_ = std::make_unique<Trees>();
    counts_.fill(0);
    filled_ = 0;
    bounds_.fill(b2AABB{});
    for (auto& marked : marked_) marked.clear();  // their colliders are gone too
    markedLayers_ = 0;
}

void QueryIndex::Unmark(ColliderState& cs) {
    if (cs.queryMark < 0) return;
    std::vector<ColliderState*>& marked = marked_[cs.queryMark];
    std::erase(marked, &cs);
    if (marked.empty()) markedLayers_ &= ~(1u << cs.queryMark);
    cs.queryMark = -1;
}

void QueryIndex::Mark(ColliderState& cs) {
    if (cs.queryMark >= 0 && cs.queryMark == cs.layer) return;
    // Filed where it no longer belongs, or nowhere a query looks: moved out at once, so that
    // a mark always waits under the one layer that holds or will hold its fixtures.
    if (cs.queryMark >= 0 || cs.layer < 0 || cs.layer >= 32 ||
        (cs.queryLayer >= 0 && cs.queryLayer != cs.layer)) {
        Update(cs);
        return;
    }
    cs.queryMark = cs.layer;
    marked_[cs.layer].push_back(&cs);
    markedLayers_ |= 1u << cs.layer;
}

void QueryIndex::RefreshMarked(unsigned layerMask) {
    for (uint32_t left = markedLayers_ & layerMask; left; left &= left - 1) {
        const int layer = std::countr_zero(left);
        // A hundred colliders scattered on the heap, each with its fixtures, their bodies
        // and shapes: asked for in stages some colliders ahead, the waits overlap.
        const std::vector<ColliderState*>& marked = marked_[layer];
        const size_t n = marked.size();
        constexpr size_t kStage = 2;  // colliders between the stages of asking
        for (size_t i = 0; i < n; ++i) {
            if (i + 4 * kStage < n) {
                const ColliderState* ahead = marked[i + 4 * kStage];
                __builtin_prefetch(&ahead->fixtures);
                __builtin_prefetch(&ahead->built);
                __builtin_prefetch(&ahead->layer);
                __builtin_prefetch(&ahead->queryProxies);
            }
            if (i + 3 * kStage < n) {
                const ColliderState* ahead = marked[i + 3 * kStage];
                __builtin_prefetch(ahead->fixtures.data());
                __builtin_prefetch(ahead->queryProxies.data());
            }
            if (i + 2 * kStage < n)
                for (const b2Fixture* f : marked[i + 2 * kStage]->fixtures) __builtin_prefetch(f);
            if (i + kStage < n) {
                for (const b2Fixture* f : marked[i + kStage]->fixtures) {
                    __builtin_prefetch(f->GetBody());
                    __builtin_prefetch(f->GetShape());
                }
            }
            ColliderState* cs = marked[i];
            cs->queryMark = -1;
            Place(*cs);
        }
        marked_[layer].clear();
        markedLayers_ &= ~(1u << layer);
    }
}

void QueryIndex::Remove(ColliderState& cs) {
    Unmark(cs);
    if (cs.queryLayer < 0) return;
    b2DynamicTree& tree = (*trees_)[cs.queryLayer];
    for (const FixtureProxy& p : cs.queryProxies) tree.DestroyProxy(p.id);
    counts_[cs.queryLayer] -= static_cast<int>(cs.queryProxies.size());
    if (counts_[cs.queryLayer] == 0) filled_ &= ~(1u << cs.queryLayer);
    cs.queryProxies.clear();
    cs.queryLayer = -1;
}

void QueryIndex::Update(ColliderState& cs) {
    Unmark(cs);
    Place(cs);
}

void QueryIndex::Place(ColliderState& cs) {
    // Casts never meet a collider on a layer outside the 32.
    const bool filed = cs.built && cs.layer >= 0 && cs.layer < 32;
    size_t children = 0;
    if (filed)
        for (b2Fixture* f : cs.fixtures)
            children += static_cast<size_t>(f->GetShape()->GetChildCount());
    if (!filed || cs.queryLayer != cs.layer || cs.queryProxies.size() != children) Remove(cs);
    if (!filed || children == 0) return;
    b2DynamicTree& tree = (*trees_)[cs.layer];
    if (cs.queryLayer == cs.layer) {
        size_t i = 0;
        for (b2Fixture* f : cs.fixtures) {
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child, ++i) {
                FixtureProxy& p = cs.queryProxies[i];
                p.fixture = f;
                p.child = child;
                p.whole = f->GetType() != b2Shape::e_chain;
                const b2AABB box = FixtureBox(*f, child);
                const b2Vec2 center = box.GetCenter();
                // Given the move, Box2D stretches the box ahead of it, so that a collider
                // walking on is filed again less often; casts test the shapes themselves.
                if (tree.MoveProxy(p.id, box, kStretch * (center - b2Vec2(p.centerX, p.centerY))))
                    Bound(cs.layer, tree, p.id);
                p.reach = Widened(box);
                p.centerX = center.x;
                p.centerY = center.y;
            }
        }
        return;
    }
    // Made all at once and never resized while filed: the tree holds pointers into it.
    cs.queryProxies.resize(children);
    size_t i = 0;
    for (b2Fixture* f : cs.fixtures) {
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child, ++i) {
            FixtureProxy& p = cs.queryProxies[i];
            p.fixture = f;
            p.child = child;
            p.whole = f->GetType() != b2Shape::e_chain;
            const b2AABB box = FixtureBox(*f, child);
            p.id = tree.CreateProxy(box, &p);
            Bound(cs.layer, tree, p.id);
            p.reach = Widened(box);
            p.centerX = box.GetCenter().x;
            p.centerY = box.GetCenter().y;
        }
    }
    cs.queryLayer = cs.layer;
    counts_[cs.layer] += static_cast<int>(children);
    filled_ |= 1u << cs.layer;
}

void QueryIndex::Bound(int layer, const b2DynamicTree& tree, int32_t proxy) {
    const b2AABB& box = tree.GetFatAABB(proxy);
    if (filled_ & (1u << layer)) {
        bounds_[layer].Combine(box);
        return;
    }
    bounds_[layer] = box;
    filled_ |= 1u << layer;
}

void QueryIndex::RayCast(b2RayCastCallback& callback, b2Vec2 from, b2Vec2 to,
                         unsigned layerMask) const {
    float maxFraction = 1.0f;
    bool ended = false;
    for (uint32_t left = filled_ & layerMask; left && !ended; left &= left - 1) {
        const b2DynamicTree& tree = (*trees_)[std::countr_zero(left)];
        b2RayCastInput input;
        input.p1 = from;
        input.p2 = to;
        input.maxFraction = maxFraction;
        RayCallback cb(tree, callback, maxFraction, ended);
        tree.RayCast(&cb, input);
    }
}

}  // namespace vd::runtime
