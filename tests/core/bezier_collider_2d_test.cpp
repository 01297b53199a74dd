/*
 * Checks the points that a cubic Bezier curve hands to its collider shape. One test samples a
 * whole arch at several point quantities, and the other evaluates single curve points to isolate
 * the weight of a control point.
 */
#include "core/bezier_collider_2d.h"

#include <vector>

#include "tests/support/game_fixture.h"

namespace vd {
namespace {

using BezierCollider2DTest = test::GameTest;

TEST_F(BezierCollider2DTest, PointsRunFromEndToEndAtEqualStepsOfT) {
    // An arch from (0, 0) to (1, 0) pulled up by controls at (0, 1) and (1, 1).
    struct Case {
        // The number of segments, so one more point than this comes back: 4 samples t at 0, 0.25,
        // 0.5, 0.75 and 1. With 1 or less just the two end points remain.
        int quantity;
        std::vector<Vec2> points;
    } cases[] = {
        {4, {{0, 0}, {0.15625f, 0.5625f}, {0.5f, 0.75f}, {0.84375f, 0.5625f}, {1, 0}}},
        {2, {{0, 0}, {0.5f, 0.75f}, {1, 0}}},
        {1, {{0, 0}, {1, 0}}},
        {0, {{0, 0}, {1, 0}}},
        {-3, {{0, 0}, {1, 0}}},
    };
    auto* curve = GameObject::Create("Bridge")->AddComponent<BezierCollider2D>();
    curve->firstPoint = {0, 0};
    curve->handlerFirstPoint = {0, 1};
    curve->handlerSecondPoint = {1, 1};
    curve->secondPoint = {1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointsQuantity " << c.quantity);
        curve->pointsQuantity = c.quantity;
        std::vector<Vec2> got = curve->calculate2DPoints();
        // Stops the test on a wrong count, since the loop below indexes both lists together.
        ASSERT_EQ(got.size(), c.points.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_FLOAT_EQ(got[i].x, c.points[i].x) << "point " << i;
            EXPECT_FLOAT_EQ(got[i].y, c.points[i].y) << "point " << i;
        }
    }
}

TEST_F(BezierCollider2DTest, CurvePointWeighsEachControlByItsBernsteinTerm) {
    // Only one control point away from the origin shows that point's weight alone.
    struct Case {
        float t;
        int which;  // 0: p0, 1: h0, 2: h1, 3: p1
        // The weights are (1-t)^3, 3(1-t)^2 t, 3(1-t)t^2 and t^3. At t = 0.25 they are 0.421875,
        // 0.421875, 0.140625 and 0.015625, which add up to 1.
        float weight;
    } cases[] = {
        {0, 0, 1},
        {1, 3, 1},
        {0.5f, 1, 0.375f},
        {0.5f, 2, 0.375f},
        {0.25f, 0, 0.421875f},
        {0.25f, 1, 0.421875f},
        {0.25f, 2, 0.140625f},
        {0.25f, 3, 0.015625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " point " << c.which);
        Vec2 p[4];
        // Unequal coordinates of opposite sign reveal swapped axes.
        p[c.which] = {2, -4};
        Vec2 got = BezierCollider2D::CalculateBezierPoint(c.t, p[0], p[1], p[2], p[3]);
        EXPECT_FLOAT_EQ(got.x, 2 * c.weight);
        EXPECT_FLOAT_EQ(got.y, -4 * c.weight);
    }
}

}  // namespace
}  // namespace vd
