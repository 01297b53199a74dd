#include "runtime/physics/resting_index.h"

#include <algorithm>
#include <iterator>

namespace vd::runtime {

namespace {
constexpr float kStretch = 3;
}  // namespace

b2AABB BoxOf(const ColliderState& cs) {
    const b2Fixture* first = cs.fixtures.front();
    b2AABB box = FixtureBox(*first, 0);
    // Only chains have more than one child.
    if (cs.fixtures.size() == 1 && first->GetType() != b2Shape::e_chain) return box;
    for (const b2Fixture* f : cs.fixtures)
        for (int i = f == first ? 1 : 0; i < f->GetShape()->GetChildCount(); ++i)
            box.Combine(FixtureBox(*f, i));
    return box;
}

namespace {
void CopyCorners(ColliderState& cs) {
    cs.cornersMade = cs.fixturesMade + 1;
    cs.cornerCount = 0;
    if (cs.fixtures.size() != 1 || cs.fixtures.front()->GetType() != b2Shape::e_polygon) return;
    const auto& s = static_cast<const b2PolygonShape&>(*cs.fixtures.front()->GetShape());
    if (s.m_count > static_cast<int>(std::size(cs.corners))) return;
    std::copy(s.m_vertices, s.m_vertices + s.m_count, cs.corners);
    cs.cornerCount = s.m_count;
    cs.cornerRadius = s.m_radius;
}
}  // namespace

b2AABB BoxOfSeen(ColliderState& cs) {
    // Fixtures are made anew, never changed in place: the copy stands while their count does.
    if (cs.cornersMade != cs.fixturesMade + 1) CopyCorners(cs);
    if (!cs.cornerCount) return BoxOf(cs);
    return PolygonBox(cs.seenTransform(), cs.corners, cs.cornerCount, cs.cornerRadius);
}

void RestingIndex::Clear() {
    buckets_ = std::make_unique<Buckets>();
    solidFilled_ = triggerFilled_ = 0;
    searches_ = 0;
}

namespace {
// Whether Box2D would keep a filed box as it is for `box`: one that holds it and is not much
// bigger. Its own test allows for the stretch ahead too, so this keeps a little fewer.
inline bool Keeps(const b2AABB& filed, const b2AABB& box) {
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    b2AABB roomy;
    roomy.lowerBound = (box.lowerBound - r) - 4.0f * r;
    roomy.upperBound = (box.upperBound + r) + 4.0f * r;
    return filed.Contains(box) && roomy.Contains(filed);
}
}  // namespace

void RestingIndex::Place(Tree& tree, int32_t& proxy, const b2AABB& box, ColliderState& cs,
                         uint64_t& filled, int bucket) {
    if (proxy >= 0) {
        Filed& f = tree.filed[proxy];
        const b2AABB last = f.placed;
        f.placed = box;
        f.body = cs.body;
        // Most boxes stay well inside the box they are filed under, and Box2D keeps those as
        // they are; this asks the same (or a little less) without the call.
        if (Keeps(f.fat, box)) return;
        // Given the move, Box2D stretches a box it re-files ahead of it, so that a collider
        // walking on is re-filed less often. Three times the move did best in the heavy
        // battle; with more, Box2D finds the boxes of swinging parts too big and files them anew.
        tree.boxes.MoveProxy(proxy, box, kStretch * (box.GetCenter() - last.GetCenter()));
        f.fat = tree.boxes.GetFatAABB(proxy);
        return;
    }
    proxy = tree.boxes.CreateProxy(box, &cs);
    if (tree.filed.size() <= static_cast<size_t>(proxy)) {
        tree.filed.resize(proxy + 1);
        tree.slot.resize(proxy + 1);
    }
    // Its object stays as long as the proxy.
    Filed& f = tree.filed[proxy];
    f = Filed{};
    f.fat = tree.boxes.GetFatAABB(proxy);
    f.placed = box;
    f.state = &cs;
    f.body = cs.body;
    f.object = cs.collider->gameObject();
    tree.slot[proxy] = tree.leaves.size();
    tree.leaves.push_back(proxy);
    filled |= uint64_t{1} << bucket;
}

void RestingIndex::Take(Tree& tree, int32_t& proxy, uint64_t& filled, int bucket) {
    if (proxy < 0) return;
    tree.boxes.DestroyProxy(proxy);
    const int32_t last = tree.leaves.back();
    tree.leaves[tree.slot[proxy]] = last;
    tree.slot[last] = tree.slot[proxy];
    tree.leaves.pop_back();
    proxy = -1;
    if (tree.leaves.empty()) filled &= ~(uint64_t{1} << bucket);
}

void RestingIndex::Update(ColliderState& cs, const b2AABB& box) {
    const int bucket = BucketOf(cs.layer);
    // Most updates are of a collider that moved a little within the box it is filed under.
    if (bucket == cs.restingBucket) {
        Tree& tree = cs.isTrigger() ? (*buckets_)[bucket].triggers : (*buckets_)[bucket].solids;
        const int32_t proxy = cs.isTrigger() ? cs.restingTriggerProxy : cs.restingProxy;
        if (proxy >= 0 && Holds(cs) && Keeps(tree.filed[proxy].fat, box)) {
            Filed& f = tree.filed[proxy];
            f.placed = box;
            f.body = cs.body;
            return;
        }
    }
    const bool resting = Holds(cs);
    if (!resting || bucket != cs.restingBucket) Remove(cs);
    if (!resting) return;
    Bucket& b = (*buckets_)[bucket];
    cs.restingBucket = bucket;
    if (cs.isTrigger()) {
        Take(b.solids, cs.restingProxy, solidFilled_, bucket);
        Place(b.triggers, cs.restingTriggerProxy, box, cs, triggerFilled_, bucket);
    } else {
        Take(b.triggers, cs.restingTriggerProxy, triggerFilled_, bucket);
        Place(b.solids, cs.restingProxy, box, cs, solidFilled_, bucket);
    }
}

void RestingIndex::Remove(ColliderState& cs) {
    if (cs.restingBucket < 0) return;
    Bucket& b = (*buckets_)[cs.restingBucket];
    Take(b.solids, cs.restingProxy, solidFilled_, cs.restingBucket);
    Take(b.triggers, cs.restingTriggerProxy, triggerFilled_, cs.restingBucket);
    cs.restingBucket = -1;
}

}  // namespace vd::runtime
