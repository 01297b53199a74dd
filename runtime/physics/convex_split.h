// Splitting an outline into convex pieces small enough for Box2D (runtime-internal).
#pragma once

#include <vector>

#include "platform/math.h"

namespace vd::runtime {

// Convex pieces of a simple outline (either winding), each counter-clockwise with at most
// `maxVertices` corners. Points closer than `weld` merge; slivers are dropped.
std::vector<std::vector<Vec2>> SplitIntoConvex(const std::vector<Vec2>& outline, int maxVertices,
                                               float weld);

// The convex hull of the points, counter-clockwise, without collinear corners.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points);

// Twice the signed area (positive when counter-clockwise).
float TwiceArea(const std::vector<Vec2>& polygon);

}  // namespace vd::runtime
