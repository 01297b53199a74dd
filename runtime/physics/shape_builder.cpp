/*
 * Turns a collider's parameters into Box2D shapes, or just into their bounding box, by mapping its
 * points through the plane map. Boxes and the convex pieces of polygons go through MakePolygon,
 * which turns away what is too small or thin, while circles and edges are tested in BuildShapes.
 * ShapeBounds makes none of these tests, so a collider that yields no shape still gets bounds.
 */
#include "runtime/physics/shape_builder.h"

#include <algorithm>
#include <cmath>

#include "runtime/physics/box2d_vectors.h"
#include "runtime/physics/convex_split.h"

namespace vd::runtime {

namespace {

// Box2D welds corners closer than half a linear slop and needs some area to find a centroid.
constexpr float kMinEdge = b2_linearSlop;
// Compared with twice the area, to spare a halving: a sliver 1 long must be about 0.000001 high to
// pass.
constexpr float kMinTwiceArea = 1e-6f;

// The offset is added before mapping, so it is scaled and turned with the box. A negative size
// counts as positive: size (-2, 4) at offset (1, 0) spans x 0 to 2 and y -2 to 2 before the map.
std::vector<Vec2> BoxCorners(const ShapeParams& p, const PlaneMap& m) {
    Vec2 h{std::fabs(p.size.x) * 0.5f, std::fabs(p.size.y) * 0.5f};
    Vec2 c = p.offset;
    return {m.Apply({c.x - h.x, c.y - h.y}), m.Apply({c.x + h.x, c.y - h.y}),
            m.Apply({c.x + h.x, c.y + h.y}), m.Apply({c.x - h.x, c.y + h.y})};
}

// A circle stays a circle under uneven scale, by the longer mapped axis: radius 0.5 with columns 2
// and 3 long gives 1.5.
float CircleRadius(const ShapeParams& p, const PlaneMap& m) {
    return std::fabs(p.radius) * std::max(m.col0.magnitude(), m.col1.magnitude());
}

std::vector<Vec2> Mapped(const std::vector<Vec2>& pts, const ShapeParams& p, const PlaneMap& m) {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (Vec2 q : pts) out.push_back(m.Apply(q + p.offset));
    return out;
}

}  // namespace

// `out` is written only on success. The tests come before Set, which asserts on degenerate input.
bool MakePolygon(const std::vector<Vec2>& points, b2PolygonShape& out) {
    std::vector<Vec2> hull = ConvexHull(points);
    const size_t n = hull.size();
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    if (TwiceArea(hull) < kMinTwiceArea) return false;
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < n; ++i) {
        // The modulo brings in the closing edge, from the last corner back to the first.
        if (Vec2::Distance(hull[i], hull[(i + 1) % n]) < kMinEdge) return false;
        v[i] = B2(hull[i]);
    }
    out.Set(v, static_cast<int32>(n));
    return true;
}

ShapeSet BuildShapes(ShapeKind kind, const ShapeParams& p, const PlaneMap& m) {
    ShapeSet set;
    switch (kind) {
        case ShapeKind::Box: {
            b2PolygonShape s;
            if (MakePolygon(BoxCorners(p, m), s)) set.polygons.push_back(s);
            break;
        }
        case ShapeKind::Circle: {
            float r = CircleRadius(p, m);
            // Zero, NaN and infinite radii all fail here and leave the set empty.
            if (r > 0 && std::isfinite(r)) {
                b2CircleShape s;
                s.m_p = B2(m.Apply(p.offset));
                s.m_radius = r;
                set.circles.push_back(s);
            }
            break;
        }
        case ShapeKind::Polygon: {
            // Box2D polygons are convex with a limited number of corners, so the outline is cut up
            // first. A piece that fails MakePolygon is dropped alone and the others stay.
            for (const auto& piece :
                 SplitIntoConvex(Mapped(p.points, p, m), b2_maxPolygonVertices, kMinEdge)) {
                b2PolygonShape s;
                if (MakePolygon(piece, s)) set.polygons.push_back(s);
            }
            break;
        }
        case ShapeKind::Edge: {
            std::vector<Vec2> pts = Mapped(p.points, p, m);
            // The line is open: three points give two edges, and the last is not joined to the
            // first. Writing i + 1 on the left keeps an empty list from wrapping below zero.
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                if (Vec2::Distance(pts[i], pts[i + 1]) < kMinEdge) continue;
                b2EdgeShape s;
                s.SetTwoSided(B2(pts[i]), B2(pts[i + 1]));
                set.edges.push_back(s);
            }
            break;
        }
        case ShapeKind::None:
            break;
    }
    return set;
}

Bounds ShapeBounds(ShapeKind kind, const ShapeParams& p, const PlaneMap& m) {
    // Boxes and circles, nearly every collider asked, without a list on the heap.
    Vec2 corners[4];
    const Vec2* pts = corners;
    size_t count = 0;
    // Declared outside the switch because `pts` may point into it until the loop below is done.
    std::vector<Vec2> mapped;
    float pad = 0;
    switch (kind) {
        case ShapeKind::Box: {
            const Vec2 h{std::fabs(p.size.x) * 0.5f, std::fabs(p.size.y) * 0.5f};
            const Vec2 c = p.offset;
            corners[0] = m.Apply({c.x - h.x, c.y - h.y});
            corners[1] = m.Apply({c.x + h.x, c.y - h.y});
            corners[2] = m.Apply({c.x + h.x, c.y + h.y});
            corners[3] = m.Apply({c.x - h.x, c.y + h.y});
            count = 4;
            break;
        }
        case ShapeKind::Circle:
            corners[0] = m.Apply(p.offset);
            count = 1;
            pad = CircleRadius(p, m);
            break;
        case ShapeKind::Polygon:
        case ShapeKind::Edge:
            mapped = Mapped(p.points, p, m);
            pts = mapped.data();
            count = mapped.size();
            break;
        case ShapeKind::None:
            break;
    }
    // A shape without points gets an empty box at its mapped offset, and pts[0] is not read.
    if (count == 0) return {m.Apply(p.offset), {}};
    Vec2 lo = pts[0], hi = pts[0];
    for (size_t i = 0; i < count; ++i) {
        const Vec2 q = pts[i];
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    lo -= Vec2{pad, pad};
    hi += Vec2{pad, pad};
    // Centre and full size: a circle of radius 0.5 at (1, 2), unscaled, has corners (0.5, 1.5) and
    // (1.5, 2.5), giving (1, 2) and (1, 1).
    return {(lo + hi) * 0.5f, hi - lo};
}

}  // namespace vd::runtime
