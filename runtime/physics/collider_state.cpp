/*
 * Tells which shape a collider has and keeps a copy of the fields that define it. Read and Matches
 * downcast by the kind they are given, so it must be the one KindOf returns for that collider.
 * Read stores the fields; Matches later compares them with the live ones.
 */
#include "runtime/physics/collider_state.h"

#include <typeinfo>

namespace vd::runtime {

namespace {
// Borrows the component's own list, so nothing is copied; null for kinds without points.
const std::vector<Vec2>* PointsOf(const Collider2D& c, ShapeKind kind) {
    if (kind == ShapeKind::Polygon) return &static_cast<const PolygonCollider2D&>(c).points;
    if (kind == ShapeKind::Edge) return &static_cast<const EdgeCollider2D&>(c).points;
    return nullptr;
}
}  // namespace

ShapeKind KindOf(const Collider2D& c) {
    // The exact types first: a failed dynamic_cast compares type names.
    const std::type_info& t = typeid(c);
    // A miss is harmless: a type derived from BoxCollider2D fails here and is caught by the casts
    // below.
    if (&t == &typeid(BoxCollider2D)) return ShapeKind::Box;
    if (&t == &typeid(CircleCollider2D)) return ShapeKind::Circle;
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
    // Fields of other kinds keep their old values, which Matches ignores for this kind.
    if (kind == ShapeKind::Box) size = static_cast<const BoxCollider2D&>(c).size;
    if (kind == ShapeKind::Circle) radius = static_cast<const CircleCollider2D&>(c).radius;
    if (const std::vector<Vec2>* pts = PointsOf(c, kind)) points = *pts;
}

}  // namespace vd::runtime
