#include "runtime/physics/resting_index.h"

namespace vd::runtime {

b2AABB BoxOf(const ColliderState& cs) {
    const b2Fixture* first = cs.fixtures.front();
    b2AABB box = FixtureBox(*first, 0);
    for (const b2Fixture* f : cs.fixtures)
        for (int i = f == first ? 1 : 0; i < f->GetShape()->GetChildCount(); ++i)
            box.Combine(FixtureBox(*f, i));
    return box;
}

void RestingIndex::Clear() {
    buckets_ = std::make_unique<Buckets>();
    solidFilled_ = triggerFilled_ = 0;
}

void RestingIndex::Place(b2DynamicTree& tree, int& count, int32_t& proxy, const b2AABB& box,
                         ColliderState& cs, uint64_t& filled, int bucket) {
    if (proxy >= 0) {
        tree.MoveProxy(proxy, box, b2Vec2_zero);
        return;
    }
    proxy = tree.CreateProxy(box, &cs);
    if (count++ == 0) filled |= uint64_t{1} << bucket;
}

void RestingIndex::Take(b2DynamicTree& tree, int& count, int32_t& proxy, uint64_t& filled,
                        int bucket) {
    if (proxy < 0) return;
    tree.DestroyProxy(proxy);
    proxy = -1;
    if (--count == 0) filled &= ~(uint64_t{1} << bucket);
}

bool RestingIndex::Holds(const ColliderState& cs) {
    return cs.built && !cs.fixtures.empty() && !cs.dynamic();
}

void RestingIndex::Update(ColliderState& cs, const b2AABB& box) {
    const bool resting = Holds(cs);
    const int bucket = BucketOf(cs.layer);
    if (!resting || bucket != cs.restingBucket) Remove(cs);
    if (!resting) return;
    Bucket& b = (*buckets_)[bucket];
    cs.restingBucket = bucket;
    if (cs.isTrigger()) {
        Take(b.solids, b.solidCount, cs.restingProxy, solidFilled_, bucket);
        Place(b.triggers, b.triggerCount, cs.restingTriggerProxy, box, cs, triggerFilled_, bucket);
    } else {
        Take(b.triggers, b.triggerCount, cs.restingTriggerProxy, triggerFilled_, bucket);
        Place(b.solids, b.solidCount, cs.restingProxy, box, cs, solidFilled_, bucket);
    }
}

void RestingIndex::Remove(ColliderState& cs) {
    if (cs.restingBucket < 0) return;
    Bucket& b = (*buckets_)[cs.restingBucket];
    Take(b.solids, b.solidCount, cs.restingProxy, solidFilled_, cs.restingBucket);
    Take(b.triggers, b.triggerCount, cs.restingTriggerProxy, triggerFilled_, cs.restingBucket);
    cs.restingBucket = -1;
}

}  // namespace vd::runtime
