/*
 * Samples a cubic curve into a list of points for the caller; nothing is cached, so edited ends or
 * handles show up in the next call.
 */
#include "core/bezier_collider_2d.h"

namespace vd {

Vec2 BezierCollider2D::CalculateBezierPoint(float t, Vec2 p0, Vec2 h0, Vec2 h1, Vec2 p1) {
    const float u = 1 - t;
    // The four weights add up to 1, which keeps the point within the hull of its inputs for t from
    // 0 to 1. At t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    return p0 * (u * u * u) + h0 * (3 * u * u * t) + h1 * (3 * u * t * t) + p1 * (t * t * t);
}

std::vector<Vec2> BezierCollider2D::calculate2DPoints() const {
    std::vector<Vec2> points{firstPoint};
    // Inner points only: a quantity of 4 gives t = 0.25, 0.5 and 0.75, so five points with the
    // ends.
    for (int i = 1; i < pointsQuantity; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(pointsQuantity);
        points.push_back(CalculateBezierPoint(t, firstPoint, handlerFirstPoint, handlerSecondPoint,
                                              secondPoint));
    }
    points.push_back(secondPoint);
    return points;
}

VD_REGISTER_COMPONENT(BezierCollider2D, Behaviour) {
    b.field("firstPoint", &BezierCollider2D::firstPoint);
    b.field("secondPoint", &BezierCollider2D::secondPoint);
    b.field("handlerFirstPoint", &BezierCollider2D::handlerFirstPoint);
    b.field("handlerSecondPoint", &BezierCollider2D::handlerSecondPoint);
    b.field("pointsQuantity", &BezierCollider2D::pointsQuantity);
    b.op("calculate2DPoints", &BezierCollider2D::calculate2DPoints);
    b.staticOp("CalculateBezierPoint", &BezierCollider2D::CalculateBezierPoint);
}

}  // namespace vd
