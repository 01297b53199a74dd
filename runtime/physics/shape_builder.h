// Box2D shapes of a collider, placed in its body's frame (runtime-internal).
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "runtime/physics/collider_state.h"

namespace vd::runtime {

struct ShapeSet {
    std::vector<b2PolygonShape> polygons;
    std::vector<b2CircleShape> circles;
    std::vector<b2EdgeShape> edges;
};

// The shapes of a collider whose local plane maps into the body frame by `m`. Degenerate
// parts (zero size, zero scale, slivers) are left out.
ShapeSet BuildShapes(ShapeKind kind, const ShapeParams& p, const PlaneMap& m);

// The axis-aligned box around the shape mapped by `m`.
Bounds ShapeBounds(ShapeKind kind, const ShapeParams& p, const PlaneMap& m);

// A convex polygon from up to b2_maxPolygonVertices points; false when too thin for Box2D.
bool MakePolygon(const std::vector<Vec2>& points, b2PolygonShape& out);

}  // namespace vd::runtime
