// Casts, overlaps and world settings.
#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "runtime/physics/box2d_vectors.h"
#include "runtime/physics/layer_table.h"
#include "runtime/physics/physics_world.h"

namespace vd {

using runtime::B2;
using runtime::ColliderState;
using runtime::PhysicsWorld;
using runtime::V;

namespace {

// Casts of unlimited length stop here; the battlefield is a few dozen units wide.
constexpr float kLongestCast = 1e5f;
// Casts up to this long (a movement controller's skin rays) test the few fixtures in their
// box directly, in one walk of the tree instead of two.
constexpr float kShortCast = 4.0f;

struct Filter {
    unsigned mask;
    bool triggers;
    bool Accepts(const ColliderState& cs) const {
        return cs.layer >= 0 && cs.layer < 32 && ((mask >> cs.layer) & 1u) &&
               (triggers || !cs.isTrigger());
    }
};

struct Hit {
    ColliderState* cs;
    Vec2 point, normal;
    float distance;
};

// Keeps the nearest hit per collider.
void Keep(std::vector<Hit>& hits, const Hit& h) {
    for (Hit& o : hits) {
        if (o.cs != h.cs) continue;
        if (h.distance < o.distance) o = h;
        return;
    }
    hits.push_back(h);
}

// Box2D's ray casts pass through shapes that hold the start point, so those are found here.
class StartInside final : public b2QueryCallback {
  public:
    StartInside(Vec2 origin, Filter filter, std::vector<Hit>& out)
        : origin_(origin), filter_(filter), out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        ColliderState* cs = runtime::StateOf(f->GetUserData().pointer);
        if (!cs || !filter_.Accepts(*cs) || !f->TestPoint(B2(origin_))) return true;
        Keep(out_, {cs, origin_, {}, 0});
        return true;
    }

  private:
    Vec2 origin_;
    Filter filter_;
    std::vector<Hit>& out_;
};

class RayHits final : public b2RayCastCallback {
  public:
    RayHits(float length, Filter filter, bool nearestOnly, std::vector<Hit>& out)
        : length_(length), filter_(filter), nearestOnly_(nearestOnly), out_(out) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        ColliderState* cs = runtime::StateOf(f->GetUserData().pointer);
        if (!cs || !filter_.Accepts(*cs)) return -1;  // as if the fixture were not there
        Hit h{cs, V(point), V(normal), fraction * length_};
        if (!nearestOnly_) {
            Keep(out_, h);
            return 1;
        }
        // Ties go to the older collider, so the answer does not depend on tree order.
        if (out_.empty() || h.distance < out_[0].distance ||
            (h.distance == out_[0].distance && cs->id < out_[0].cs->id))
            out_.assign(1, h);
        return fraction;
    }

  private:
    float length_;
    Filter filter_;
    bool nearestOnly_;
    std::vector<Hit>& out_;
};

bool NearerHit(const Hit& a, const Hit& b) {
    return a.distance < b.distance || (a.distance == b.distance && a.cs->id < b.cs->id);
}

// Strictly outside: a NaN is never outside.
bool Outside(const b2AABB& box, b2Vec2 p) {
    return p.x < box.lowerBound.x || p.y < box.lowerBound.y || p.x > box.upperBound.x ||
           p.y > box.upperBound.y;
}

// A short cast in one tree query: each fixture whose box meets the ray's box is tested for
// holding the start point, else ray-tested the way Box2D's own cast tests it. Asked for the
// nearest only, it keeps just the nearest ray hit: the first met of those nearest, as the
// nearest of the hits kept per collider would be.
class ShortCast {
  public:
    ShortCast(Vec2 origin, Vec2 end, const b2AABB& box, float length, Filter filter,
              bool nearestOnly, std::vector<Hit>& inside, std::vector<Hit>& ray)
        : origin_(origin),
          length_(length),
          filter_(filter),
          nearestOnly_(nearestOnly),
          box_(box),
          inside_(inside),
          ray_(ray) {
        input_.p1 = B2(origin);
        input_.p2 = B2(end);
        input_.maxFraction = 1;
    }
    void Report(const runtime::FixtureProxy& p) {
        // A chain is tested whole from the proxy of each of its edges, so only proxies that
        // stand for their whole fixture are passed over by their box: most rays of a
        // movement controller start clear of the ground they hit, or run along it. Decided
        // on the proxy alone, before the fixture and its state are fetched.
        const bool outside = p.whole && Outside(p.reach, input_.p1);
        const bool apart = p.whole && runtime::Apart(p.reach, box_);
        if (outside && (apart || length_ <= 0)) return;
        b2Fixture* f = p.fixture;
        ColliderState* cs = runtime::StateOf(f->GetUserData().pointer);
        if (!cs || !filter_.Accepts(*cs)) return;
        if (!outside && f->TestPoint(input_.p1)) {
            Keep(inside_, {cs, origin_, {}, 0});
            return;
        }
        if (length_ <= 0 || apart) return;
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2RayCastOutput out;
            if (!f->RayCast(&out, input_, child)) continue;
            const b2Vec2 point = (1.0f - out.fraction) * input_.p1 + out.fraction * input_.p2;
            const float distance = out.fraction * length_;
            if (!nearestOnly_) {
                Keep(ray_, {cs, V(point), V(out.normal), distance});
            } else if (!found_ || distance < nearest_.distance ||
                       (distance == nearest_.distance && cs->id < nearest_.cs->id)) {
                // Field by field: a whole hit built on the stack and copied stalls on
                // reading back what was just written.
                nearest_.cs = cs;
                nearest_.point = V(point);
                nearest_.normal = V(out.normal);
                nearest_.distance = distance;
                found_ = true;
            }
        }
    }
    // The nearest ray hit, when asked for the nearest only.
    const Hit* nearest() const { return found_ ? &nearest_ : nullptr; }

  private:
    Vec2 origin_;
    float length_;
    Filter filter_;
    bool nearestOnly_;
    bool found_ = false;
    Hit nearest_{};
    b2AABB box_;  // the ray's
    b2RayCastInput input_;
    std::vector<Hit>& inside_;
    std::vector<Hit>& ray_;
};

// Hits of a cast, nearest first, into `hits`.
void Cast(Vec2 origin, Vec2 direction, float length, int layerMask, bool nearestOnly,
          std::vector<Hit>& hits, float& castLength) {
    PhysicsWorld& pw = PhysicsWorld::Get();
    pw.SyncForQuery(layerMask);
    const Filter filter{static_cast<unsigned>(layerMask), pw.queriesHitTriggers};
    const Vec2 dir = direction.normalized();
    if (!(length > 0)) length = 0;  // negative and NaN too
    length = std::min(length, kLongestCast);
    if (dir == Vec2{}) length = 0;
    castLength = length;

    hits.clear();
    static std::vector<Hit> ray;  // reused: casts never nest
    ray.clear();
    if (length <= kShortCast) {
        const Vec2 end = origin + dir * length;
        b2AABB box;
        box.lowerBound = B2(Vec2{std::min(origin.x, end.x), std::min(origin.y, end.y)}) -
                         b2Vec2(b2_epsilon, b2_epsilon);
        box.upperBound = B2(Vec2{std::max(origin.x, end.x), std::max(origin.y, end.y)}) +
                         b2Vec2(b2_epsilon, b2_epsilon);
        ShortCast cb(origin, end, box, length, filter, nearestOnly, hits, ray);
        pw.queries().QueryProxies(box, filter.mask,
                                  [&cb](const runtime::FixtureProxy& p) { cb.Report(p); });
        for (Hit& h : hits) h.normal = -dir;
        if (!hits.empty() && nearestOnly) {
            std::sort(hits.begin(), hits.end(), NearerHit);
            return;
        }
        if (nearestOnly) {
            if (const Hit* h = cb.nearest()) hits.push_back(*h);
            return;
        }
        for (const Hit& h : ray) Keep(hits, h);
        std::sort(hits.begin(), hits.end(), NearerHit);
        return;
    }
    StartInside inside(origin, filter, hits);
    b2AABB point;
    point.lowerBound = B2(origin) - b2Vec2(b2_epsilon, b2_epsilon);
    point.upperBound = B2(origin) + b2Vec2(b2_epsilon, b2_epsilon);
    pw.queries().Query(point, filter.mask, [&inside](b2Fixture* f) { inside.ReportFixture(f); });
    for (Hit& h : hits) h.normal = -dir;

    if (length > 0 && !(nearestOnly && !hits.empty())) {
        RayHits cb(length, filter, nearestOnly, ray);
        pw.queries().RayCast(cb, B2(origin), B2(origin + dir * length), filter.mask);
        for (const Hit& h : ray) Keep(hits, h);
    }
    std::sort(hits.begin(), hits.end(), NearerHit);
}

RaycastHit2D ToHit(const Hit& h, float castLength) {
    RaycastHit2D r;
    r.collider = h.cs->collider;
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    r.fraction = castLength > 0 ? h.distance / castLength : 0;
    return r;
}

RaycastHit2D Nearest(Vec2 origin, Vec2 direction, float length, int layerMask) {
    static std::vector<Hit> hits;  // reused: a movement controller casts many times a frame
    float castLength = 0;
    Cast(origin, direction, length, layerMask, true, hits, castLength);
    return hits.empty() ? RaycastHit2D{} : ToHit(hits[0], castLength);
}

std::vector<RaycastHit2D> Every(Vec2 origin, Vec2 direction, float length, int layerMask) {
    std::vector<Hit> hits;
    float castLength = 0;
    Cast(origin, direction, length, layerMask, false, hits, castLength);
    std::vector<RaycastHit2D> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(ToHit(h, castLength));
    return out;
}

class CircleOverlap final : public b2QueryCallback {
  public:
    CircleOverlap(const b2CircleShape& circle, Filter filter, std::vector<ColliderState*>& out)
        : circle_(circle), filter_(filter), out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        ColliderState* cs = runtime::StateOf(f->GetUserData().pointer);
        if (!cs || !filter_.Accepts(*cs)) return true;
        if (std::find(out_.begin(), out_.end(), cs) != out_.end()) return true;
        b2Transform identity;
        identity.SetIdentity();
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            if (b2TestOverlap(&circle_, 0, f->GetShape(), i, identity,
                              f->GetBody()->GetTransform())) {
                out_.push_back(cs);
                break;
            }
        }
        return true;
    }

  private:
    const b2CircleShape& circle_;
    Filter filter_;
    std::vector<ColliderState*>& out_;
};

}  // namespace

namespace Physics2D {

Vec2 gravity() {
    return PhysicsWorld::Get().gravity;
}
void setGravity(Vec2 g) {
    PhysicsWorld::Get().gravity = g;
}
bool queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers;
}
void setQueriesHitTriggers(bool on) {
    PhysicsWorld::Get().queriesHitTriggers = on;
}

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return Nearest(origin, direction, distance, layerMask);
}

std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return Every(origin, direction, distance, layerMask);
}

RaycastHit2D Linecast(Vec2 start, Vec2 end, int layerMask) {
    return Nearest(start, end - start, Vec2::Distance(start, end), layerMask);
}

std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end, int layerMask) {
    return Every(start, end - start, Vec2::Distance(start, end), layerMask);
}

std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask) {
    PhysicsWorld& pw = PhysicsWorld::Get();
    pw.SyncForQuery(layerMask);
    b2CircleShape circle;
    circle.m_p = B2(center);
    circle.m_radius = radius > 0 ? radius : 0;
    std::vector<ColliderState*> found;
    CircleOverlap q(circle, {static_cast<unsigned>(layerMask), pw.queriesHitTriggers}, found);
    b2AABB box;
    circle.ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
    pw.queries().Query(box, static_cast<unsigned>(layerMask),
                       [&q](b2Fixture* f) { q.ReportFixture(f); });
    // In creation order, whatever the tree's order.
    std::sort(found.begin(), found.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    std::vector<Collider2D*> out;
    out.reserve(found.size());
    for (ColliderState* cs : found) out.push_back(cs->collider);
    return out;
}

Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask) {
    std::vector<Collider2D*> all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all[0];
}

void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    runtime::LayerTable::Get().SetIgnored(layerA, layerB, ignore);
    PhysicsWorld::Get().Refilter();
}

bool GetIgnoreLayerCollision(int layerA, int layerB) {
    return runtime::LayerTable::Get().Ignored(layerA, layerB);
}

}  // namespace Physics2D
}  // namespace vd
