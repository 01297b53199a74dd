// Points along a cubic Bézier curve.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// The points of a curved edge from its two ends and their control points.
class BezierCollider2D : public Behaviour {
    VD_COMPONENT(BezierCollider2D)
  public:
    // Curve ends.
    Vec2 firstPoint;
    Vec2 secondPoint;
    // Control points next to each end.
    Vec2 handlerFirstPoint;
    Vec2 handlerSecondPoint;
    // Number of segments.
    int pointsQuantity = 0;

    // Both ends with the points between them at equal steps of t; just the ends when
    // pointsQuantity is 1 or less.
    std::vector<Vec2> calculate2DPoints() const;
    // The curve point at t from p0 (control h0) to p1 (control h1).
    static Vec2 CalculateBezierPoint(float t, Vec2 p0, Vec2 h0, Vec2 h1, Vec2 p1);
};

}  // namespace vd
