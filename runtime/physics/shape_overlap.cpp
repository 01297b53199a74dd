#include "runtime/physics/shape_overlap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vd::runtime {

namespace {

// GJK ends at the true distance but for rounding of a few units in the last place of the
// coordinates; this slack, a hundred thousandth of their size, is far beyond it, and beyond
// the rounding of the tests below.
constexpr float kSlack = 1e-5f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

float Reach(const b2Vec2& v) {
    return std::fabs(v.x) + std::fabs(v.y);
}

float Slack(const b2Transform& xa, const b2Transform& xb, float reachA, float reachB) {
    return kSlack * (1 + Reach(xa.p) + Reach(xb.p) + reachA + reachB);
}

float SegmentDistance(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b) {
    const b2Vec2 e = b - a;
    const float ee = b2Dot(e, e);
    const float t = ee > 0 ? std::clamp(b2Dot(p - a, e) / ee, 0.0f, 1.0f) : 0.0f;
    return b2Distance(p, a + t * e);
}

// A convex polygon, or a point (one vertex, no edges), in a common frame. N is the number of
// vertices when known at compile time, so that the loops of boxes unroll.
template <int N>
struct Outline {
    const b2Vec2* v;
    const b2Vec2* n;  // outward edge normals; edge i runs from v[i] to v[i + 1]
    int count;
    int size() const { return N ? N : count; }
    const b2Vec2& next(int i) const { return v[i + 1 < size() ? i + 1 : 0]; }
};

// The edge of `a` beyond which the points of `b` stand out the most, and by how much: above
// zero it separates them by at least that much; below, they overlap at least that deep there.
struct Axis {
    float sep = -kInfinity;
    int edge = 0;
};

template <int N, int M>
Axis BestEdge(const Outline<N>& a, const Outline<M>& b) {
    // Point by point across all edges at once, which the compiler can do four edges a time.
    float least[b2_maxPolygonVertices];
    for (int i = 0; i < a.size(); ++i) least[i] = kInfinity;
    for (int j = 0; j < b.size(); ++j) {
        const float px = b.v[j].x, py = b.v[j].y;
        for (int i = 0; i < a.size(); ++i)
            least[i] = std::min(least[i], a.n[i].x * px + a.n[i].y * py);
    }
    Axis best;
    for (int i = 0; i < a.size(); ++i) {
        const float sep = least[i] - (a.n[i].x * a.v[i].x + a.n[i].y * a.v[i].y);
        if (sep > best.sep) best = {sep, i};
    }
    return best;
}

// A distance between the two that is at least the least one: from the point of `b` deepest
// along the normal of `a`'s edge to that edge.
template <int N, int M>
float EdgeReach(const Outline<N>& a, int edge, const Outline<M>& b) {
    int deepest = 0;
    for (int j = 1; j < b.size(); ++j)
        if (b2Dot(a.n[edge], b.v[j]) < b2Dot(a.n[edge], b.v[deepest])) deepest = j;
    return SegmentDistance(b.v[deepest], a.v[edge], a.next(edge));
}

// The least distance from the points of `b` to the edges of `a`.
template <int N, int M>
float EdgeDistance(const Outline<N>& a, const Outline<M>& b) {
    float least = kInfinity;
    for (int i = 0; i < a.size(); ++i)
        for (int j = 0; j < b.size(); ++j)
            least = std::min(least, SegmentDistance(b.v[j], a.v[i], a.next(i)));
    return least;
}

// The answer from the best separating axis `sep` of the two cores (the shapes less their
// radii), an upper bound `near` of their distance, and their distance `exact`, which holds
// when they are disjoint; the bounds are only worked out when `sep` leaves it open. Notes in
// `m` the quantity that decided.
template <class Near, class Exact>
OverlapVerdict Decide(float sep, float radii, float slack, Near&& near, Exact&& exact,
                      OverlapMargin& m) {
    m.bound = sep;
    if (sep > radii + slack) return OverlapVerdict::Apart;
    m.deep = true;
    if (sep < -slack) return OverlapVerdict::Overlap;
    m.deep = false;
    m.bound = near();
    if (m.bound < radii - slack) return OverlapVerdict::Overlap;
    // Only cores surely disjoint are as far apart as their nearest points.
    if (sep <= slack) return OverlapVerdict::Unsure;
    const float d = exact();
    m.bound = d;
    if (d > radii + slack) return OverlapVerdict::Apart;
    if (d < radii - slack) return OverlapVerdict::Overlap;
    return OverlapVerdict::Unsure;
}

template <int N, int M>
OverlapVerdict PolygonPolygon(const b2PolygonShape& pa, const b2PolygonShape& pb,
                              const b2Transform& xa, const b2Transform& xb, OverlapMargin& m) {
    // Everything in a's frame.
    const b2Transform x = b2MulT(xa, xb);
    b2Vec2 vb[b2_maxPolygonVertices], nb[b2_maxPolygonVertices];
    const Outline<N> a{pa.m_vertices, pa.m_normals, pa.m_count};
    const Outline<M> b{vb, nb, pb.m_count};
    float reachA = 0, reachB = 0;
    for (int i = 0; i < a.size(); ++i) reachA = std::max(reachA, Reach(pa.m_vertices[i]));
    for (int i = 0; i < b.size(); ++i) {
        reachB = std::max(reachB, Reach(pb.m_vertices[i]));
        vb[i] = b2Mul(x, pb.m_vertices[i]);
    }
    const float radii = pa.m_radius + pb.m_radius;
    const float slack = Slack(xa, xb, reachA, reachB);
    const Axis fromA = BestEdge(a, b);
    m = {OverlapVerdict::Unsure, fromA.sep, false, radii, reachA + reachB, slack};
    if (fromA.sep > radii + slack) return OverlapVerdict::Apart;
    for (int i = 0; i < b.size(); ++i) nb[i] = b2Mul(x.q, pb.m_normals[i]);
    const Axis fromB = BestEdge(b, a);
    const bool onA = fromA.sep >= fromB.sep;
    return Decide(
        onA ? fromA.sep : fromB.sep, radii, slack,
        [&] { return onA ? EdgeReach(a, fromA.edge, b) : EdgeReach(b, fromB.edge, a); },
        // Disjoint convex polygons are nearest at a vertex of one of them.
        [&] { return std::min(EdgeDistance(a, b), EdgeDistance(b, a)); }, m);
}

template <int N>
OverlapVerdict PolygonCircle(const b2PolygonShape& pa, const b2CircleShape& circle,
                             const b2Transform& xa, const b2Transform& xb, OverlapMargin& m) {
    const b2Vec2 c = b2MulT(xa, b2Mul(xb, circle.m_p));
    const Outline<N> a{pa.m_vertices, pa.m_normals, pa.m_count};
    const Outline<1> point{&c, nullptr, 1};
    float reachA = 0;
    for (int i = 0; i < a.size(); ++i) reachA = std::max(reachA, Reach(pa.m_vertices[i]));
    const float radii = pa.m_radius + circle.m_radius;
    const float reachB = Reach(circle.m_p) + circle.m_radius;
    const float slack = Slack(xa, xb, reachA, reachB);
    const Axis axis = BestEdge(a, point);
    m = {OverlapVerdict::Unsure, axis.sep, false, radii, reachA + reachB, slack};
    return Decide(
        axis.sep, radii, slack, [&] { return EdgeReach(a, axis.edge, point); },
        [&] { return EdgeDistance(a, point); }, m);
}

OverlapVerdict CircleCircle(const b2CircleShape& a, const b2CircleShape& b, const b2Transform& xa,
                            const b2Transform& xb, OverlapMargin& m) {
    const float d = b2Distance(b2Mul(xa, a.m_p), b2Mul(xb, b.m_p));
    const float radii = a.m_radius + b.m_radius;
    const float reachA = Reach(a.m_p) + a.m_radius, reachB = Reach(b.m_p) + b.m_radius;
    const float slack = Slack(xa, xb, reachA, reachB);
    m = {OverlapVerdict::Unsure, d, false, radii, reachA + reachB, slack};
    auto distance = [d] { return d; };
    return Decide(d, radii, slack, distance, distance, m);
}

OverlapVerdict Polygons(const b2PolygonShape& a, const b2PolygonShape& b, const b2Transform& xa,
                        const b2Transform& xb, OverlapMargin& m) {
    if (a.m_count == 4 && b.m_count == 4) return PolygonPolygon<4, 4>(a, b, xa, xb, m);
    return PolygonPolygon<0, 0>(a, b, xa, xb, m);
}

OverlapVerdict PolygonAndCircle(const b2PolygonShape& a, const b2CircleShape& b,
                                const b2Transform& xa, const b2Transform& xb, OverlapMargin& m) {
    if (a.m_count == 4) return PolygonCircle<4>(a, b, xa, xb, m);
    return PolygonCircle<0>(a, b, xa, xb, m);
}

OverlapVerdict AnyPair(const b2Shape& a, const b2Shape& b, const b2Transform& xa,
                       const b2Transform& xb, OverlapMargin& m) {
    const b2Shape::Type ta = a.GetType(), tb = b.GetType();
    if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon)
        return Polygons(static_cast<const b2PolygonShape&>(a),
                        static_cast<const b2PolygonShape&>(b), xa, xb, m);
    if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle)
        return PolygonAndCircle(static_cast<const b2PolygonShape&>(a),
                                static_cast<const b2CircleShape&>(b), xa, xb, m);
    if (ta == b2Shape::e_circle && tb == b2Shape::e_polygon)
        return PolygonAndCircle(static_cast<const b2PolygonShape&>(b),
                                static_cast<const b2CircleShape&>(a), xb, xa, m);
    if (ta == b2Shape::e_circle && tb == b2Shape::e_circle)
        return CircleCircle(static_cast<const b2CircleShape&>(a),
                            static_cast<const b2CircleShape&>(b), xa, xb, m);
    return OverlapVerdict::Unsure;
}

}  // namespace

OverlapVerdict ClearOverlap(const b2Shape& a, const b2Shape& b, const b2Transform& xa,
                            const b2Transform& xb, OverlapMargin* margin) {
    if (!margin) {
        OverlapMargin m;
        return AnyPair(a, b, xa, xb, m);
    }
    *margin = OverlapMargin{};
    return margin->verdict = AnyPair(a, b, xa, xb, *margin);
}

bool VerdictHolds(const OverlapMargin& m, const b2Transform& xa0, const b2Transform& xb0,
                  const b2Transform& xa, const b2Transform& xb) {
    if (m.verdict == OverlapVerdict::Unsure) return false;
    if (!(xa.q.c == xa0.q.c && xa.q.s == xa0.q.s && xb.q.c == xb0.q.c && xb.q.s == xb0.q.s))
        return false;
    // Without a turn, every point of b moves against a's frame by the same step, so the
    // separation along any axis, and the distance between any two of their points, move by
    // at most its length. Besides the slack at the new place, two more cover the rounding of
    // the bound and of the step.
    const b2Vec2 step = (xb.p - xa.p) - (xb0.p - xa0.p);
    const float move = std::fabs(step.x) + std::fabs(step.y);
    const float slack = std::max(m.slack, Slack(xa, xb, m.reach, 0));
    if (m.verdict == OverlapVerdict::Apart) return m.bound - move - 3 * slack > m.radii;
    if (m.deep) return m.bound + move + 3 * slack < 0;
    return m.bound + move + 3 * slack < m.radii;
}

float BoxSlack(const b2AABB& a, const b2AABB& b) {
    // The shapes' points lie in their boxes, so the coordinates GJK works with are no larger.
    return kSlack * (1 + Reach(a.lowerBound) + Reach(a.upperBound) + Reach(b.lowerBound) +
                     Reach(b.upperBound));
}

bool ShapesOverlap(const b2Shape& a, int ia, const b2Shape& b, int ib, const b2Transform& xa,
                   const b2Transform& xb) {
    switch (ClearOverlap(a, b, xa, xb)) {
        case OverlapVerdict::Apart:
            return false;
        case OverlapVerdict::Overlap:
            return true;
        case OverlapVerdict::Unsure:
            break;
    }
    return b2TestOverlap(&a, ia, &b, ib, xa, xb);
}

}  // namespace vd::runtime
