// The world's own search for overlaps between colliders of which neither is dynamic.
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "runtime/physics/layer_table.h"
#include "runtime/physics/physics_world.h"
#include "runtime/physics/shape_overlap.h"

namespace vd::runtime {

namespace {

// Whether the world's own overlap test speaks for a pair of colliders that the resting index
// holds, and so built, with fixtures, and on no dynamic body (Box2D pairs those itself): `a`,
// on `object`, and the one filed as `b`, which its search found (so on a layer that meets).
bool Meets(const ColliderState& a, const GameObject* object, const RestingIndex::Filed& b) {
    return &a != b.state && a.body != b.body && object != b.object;
}

// Tests the shapes of a pair that meets always the same way round, whichever side changed:
// the trigger's first, of two triggers the lower id's.
void TestPair(ColliderState& a, ColliderState& b, ContactTracker& out, PairVerdicts& known) {
    if (!a.isTrigger() && !b.isTrigger()) return;
    ColliderState* self = &a;
    ColliderState* other = &b;
    if (!self->isTrigger() || (other->isTrigger() && other->id < self->id)) std::swap(self, other);
    const b2Transform xa = self->seenTransform();
    const b2Transform xb = other->seenTransform();
    // Nearly all colliders are one box or circle: the answer for those may stand from before,
    // known without a look at their fixtures.
    if (const std::optional<bool> kept = known.Kept(*self, *other, xa, xb)) {
        if (*kept) out.MarkOverlap(*self, *other);
        return;
    }
    if (self->fixtures.size() == 1 && other->fixtures.size() == 1) {
        const b2Shape& ss = *self->fixtures.front()->GetShape();
        const b2Shape& so = *other->fixtures.front()->GetShape();
        if (ss.GetType() != b2Shape::e_chain && so.GetType() != b2Shape::e_chain) {
            if (known.Overlap(*self, *other, ss, so, xa, xb)) out.MarkOverlap(*self, *other);
            return;
        }
    }
    for (b2Fixture* fs : self->fixtures) {
        for (int i = 0; i < fs->GetShape()->GetChildCount(); ++i) {
            for (b2Fixture* fo : other->fixtures) {
                for (int j = 0; j < fo->GetShape()->GetChildCount(); ++j) {
                    if (ShapesOverlap(*fs->GetShape(), i, *fo->GetShape(), j, xa, xb)) {
                        out.MarkOverlap(*self, *other);
                        return;
                    }
                }
            }
        }
    }
}

// Whether two views are the same bit for bit: one that only turned a zero's sign changed too,
// as the search takes its bodies' transforms from the views.
bool SameView(const ColliderState::OverlapView& a, const ColliderState::OverlapView& b) {
    auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    return a.body == b.body && bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) &&
           bits(a.c) == bits(b.c) && bits(a.s) == bits(b.s) && a.bodyType == b.bodyType &&
           a.fixturesMade == b.fixturesMade && a.layer == b.layer;
}

ColliderState::OverlapView ViewOf(const ColliderState& cs) {
    ColliderState::OverlapView v;
    v.fixturesMade = cs.fixturesMade;
    v.layer = cs.layer;
    if (!cs.built || !cs.body) return v;
    const b2Transform& xf = cs.body->GetTransform();
    v.body = cs.body;
    v.x = xf.p.x;
    v.y = xf.p.y;
    v.c = xf.q.c;
    v.s = xf.q.s;
    v.bodyType = static_cast<int>(cs.body->GetType());
    return v;
}

}  // namespace

void PhysicsWorld::FindTriggerOverlaps() {
    // A change of the layer matrix may end or begin any pair.
    const bool all = LayerTable::matrixChanges() != matrixSeen_;
    matrixSeen_ = LayerTable::matrixChanges();
    stale_.clear();
    // Each collider's state and body lie apart from the others': asking for them a few
    // entries ahead overlaps the waits. The body's address is read from the state, so the
    // state is asked for twice as far ahead.
    constexpr size_t kAhead = 4;
    for (size_t i = 0, n = colliders_.size(); i < n; ++i) {
        if (i + 2 * kAhead < n) {
            const ColliderState& far = *colliders_[i + 2 * kAhead];
            __builtin_prefetch(&far.body);
            __builtin_prefetch(&far.built);
            __builtin_prefetch(&far.fixturesMade);
            __builtin_prefetch(&far.seen);
        }
        if (i + kAhead < n)
            if (const b2Body* ahead = colliders_[i + kAhead]->body)
                __builtin_prefetch(&ahead->GetTransform());
        ColliderState& cs = *colliders_[i];
        const ColliderState::OverlapView v = ViewOf(cs);
        if (!all && cs.seenValid && SameView(v, cs.seen)) continue;
        // Box2D pairs a collider on a dynamic body: one that was on a dynamic body at the last
        // search too left the index then, and is in no overlap the search found since.
        if (cs.seenValid && v.bodyType == b2_dynamicBody && cs.seen.bodyType == b2_dynamicBody)
            continue;
        cs.seen = v;
        cs.seenValid = true;
        cs.overlapStale = true;
        stale_.push_back(&cs);
    }
    if (stale_.empty()) return;
    contacts_.ClearOverlapsOfStale();
    const uint32_t search = resting_.BeginSearch();
    staleBoxes_.resize(stale_.size());
    for (size_t i = 0, n = stale_.size(); i < n; ++i) {
        // As above: the corners and the record where the index files it, ahead.
        if (i + 2 * kAhead < n) __builtin_prefetch(&stale_[i + 2 * kAhead]->corners);
        if (i + kAhead < n) resting_.Prefetch(*stale_[i + kAhead]);
        ColliderState& cs = *stale_[i];
        cs.overlapStale = false;  // its overlaps are cleared: nothing else asks
        if (RestingIndex::Holds(cs)) {
            staleBoxes_[i] = BoxOfSeen(cs);
            resting_.Update(cs, staleBoxes_[i]);
            resting_.MarkChanged(cs, static_cast<uint32_t>(i));
        } else if (cs.restingBucket >= 0) {
            resting_.Remove(cs);  // turned dynamic, or lost its fixtures
        }
    }
    const LayerTable& layers = LayerTable::Get();
    for (size_t i = 0; i < stale_.size(); ++i) {
        ColliderState* cs = stale_[i];
        if (cs->restingBucket < 0) continue;  // no fixtures, or Box2D pairs it
        const b2AABB& box = staleBoxes_[i];
        const b2AABB& filedBox = resting_.FiledBox(*cs);
        // From its record, just updated, rather than through the collider.
        const GameObject* object = resting_.FiledOf(*cs).object;
        const bool trigger = cs->isTrigger();
        // A trigger may meet any collider; any other collider only triggers.
        resting_.Query(box, cs->layer, !trigger, layers,
                       [&](const RestingIndex::Filed& other, bool otherTrigger) {
                           // Both boxes are as BoxOf finds them now: `other` is stale and boxed
                           // above, or is where it was when last boxed.
                           if (BoxesClearlyApart(box, other.placed)) return;
                           if (!Meets(*cs, object, other)) return;
                           // Two stale colliders that both find the other are tested once: the
                           // search of the one before found this one if it is a trigger, or this
                           // one is (the layers meet both ways: the matrix is kept symmetric).
                           if (other.changedIn == search && other.changedSlot < i &&
                               (trigger || otherTrigger) &&
                               b2TestOverlap(staleBoxes_[other.changedSlot], filedBox))
                               return;
                           TestPair(*cs, *other.state, contacts_, verdicts_);
                       });
    }
    verdicts_.EndSearch();
}

}  // namespace vd::runtime
