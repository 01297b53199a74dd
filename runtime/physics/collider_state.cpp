#include "runtime/physics/collider_state.h"

#include <box2d/box2d.h>

namespace vd::runtime {

namespace {
const std::vector<Vec2>* PointsOf(const Collider2D& c, ShapeKind kind) {
    if (kind == ShapeKind::Polygon) return &static_cast<const PolygonCollider2D&>(c).points;
    if (kind == ShapeKind::Edge) return &static_cast<const EdgeCollider2D&>(c).points;
    return nullptr;
}
}  // namespace

ShapeKind KindOf(const Collider2D& c) {
    if (dynamic_cast<const BoxCollider2D*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const CircleCollider2D*>(&c)) return ShapeKind::Circle;
    if (dynamic_cast<const PolygonCollider2D*>(&c)) return ShapeKind::Polygon;
    if (dynamic_cast<const EdgeCollider2D*>(&c)) return ShapeKind::Edge;
    return ShapeKind::None;
}

bool ShapeParams::Matches(const Collider2D& c, ShapeKind kind) const {
    if (c.isTrigger != isTrigger || !(c.offset == offset)) return false;
    switch (kind) {
        case ShapeKind::Box:
            return static_cast<const BoxCollider2D&>(c).size == size;
        case ShapeKind::Circle:
            return static_cast<const CircleCollider2D&>(c).radius == radius;
        case ShapeKind::Polygon:
        case ShapeKind::Edge:
            return *PointsOf(c, kind) == points;
        case ShapeKind::None:
            return true;
    }
    return true;
}

void ShapeParams::Read(const Collider2D& c, ShapeKind kind) {
    isTrigger = c.isTrigger;
    offset = c.offset;
    if (kind == ShapeKind::Box) size = static_cast<const BoxCollider2D&>(c).size;
    if (kind == ShapeKind::Circle) radius = static_cast<const CircleCollider2D&>(c).radius;
    if (const std::vector<Vec2>* pts = PointsOf(c, kind)) points = *pts;
}

b2AABB FixtureBox(const b2Fixture& f, int child) {
    const b2Transform& xf = f.GetBody()->GetTransform();
    b2AABB box;
    if (f.GetType() != b2Shape::e_polygon) {
        f.GetShape()->ComputeAABB(&box, xf, child);
        return box;
    }
    // Box2D's own sums in its own order, without the call through the shape: most fixtures
    // are boxes, and the overlap search boxes hundreds of them every step.
    const auto& s = static_cast<const b2PolygonShape&>(*f.GetShape());
    b2Vec2 lower = b2Mul(xf, s.m_vertices[0]);
    b2Vec2 upper = lower;
    for (int i = 1; i < s.m_count; ++i) {
        const b2Vec2 v = b2Mul(xf, s.m_vertices[i]);
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
    }
    const b2Vec2 r(s.m_radius, s.m_radius);
    box.lowerBound = lower - r;
    box.upperBound = upper + r;
    return box;
}

bool ColliderState::dynamic() const {
    return body && body->GetType() == b2_dynamicBody;
}

}  // namespace vd::runtime
