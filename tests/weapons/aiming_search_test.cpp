// The launch-angle search against a literal sampling of the flights, over a table of targets.
#include <gtest/gtest.h>

#include <cmath>

#include "weapons/aiming_search.h"

namespace vd {
namespace {

// The search as the design words it: every sample, the distance's root at every sample.
float LiteralAngle(const AimingSearch& s) {
    float angle = std::atan2(s.aim.y - s.from.y, s.aim.x - s.from.x) * 57.29578f;
    float best = 2147483648.0f;
    for (;;) {
        const Vec2 v = Vec2{std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad)} * s.force;
        float closest = 2147483648.0f;
        Vec2 previous = s.from;
        for (int k = 0;; ++k) {
            const float t = s.fixedStep * s.stepCheck * static_cast<float>(k);
            const Vec2 point{s.from.x + v.x * t,
                             s.from.y + v.y * t + 0.5f * s.gravityY * s.gravityScale * t * t};
            closest = std::min(closest, (s.aim - point).magnitude());
            if (point.y < previous.y && point.y < s.aim.y) break;
            previous = point;
        }
        if (closest < best) {
            best = closest;
            angle = s.targetRight ? angle + s.stepAngle : angle - s.stepAngle;
        } else {
            return angle;
        }
    }
}

TEST(AimingSearchTest, ChoosesExactlyTheAngleOfTheLiteralSampling) {
    struct Case {
        Vec2 from, aim;
        float gravityScale;
        float stepAngle;
    };
    const Case cases[] = {
        {{0, 0}, {5, 0}, 3.5f, 1},             // at the archer's height, near
        {{0, 0}, {15, 0}, 3.5f, 1},            // at its height, far
        {{0, 0}, {40, -3}, 3.5f, 1},           // out of reach: the highest useful arc
        {{-7, 0.5f}, {6.3f, -2.7f}, 3.5f, 1},  // from the wall down onto the field
        {{0, 0}, {3, 4}, 3.5f, 1},             // above
        {{0, 0}, {8, -6}, 1, 0.5f},            // below, light gravity, fine steps
        {{0, 0}, {-9, 0}, 3.5f, 1},            // to the left: the angle turns the other way
        {{2, 1}, {-20, -2}, 2, 2},
    };
    for (const Case& c : cases) {
        AimingSearch s;
        s.from = c.from;
        s.aim = c.aim;
        s.gravityScale = c.gravityScale;
        s.stepAngle = c.stepAngle;
        s.targetRight = c.aim.x > c.from.x;
        SCOPED_TRACE(testing::Message() << "aim " << c.aim.x << "," << c.aim.y);
        const AimingResult r = SearchLaunchAngle(s);
        ASSERT_TRUE(r.found);
        EXPECT_EQ(r.angle, LiteralAngle(s));
    }
}

TEST(AimingSearchTest, WithoutADownwardPullThereIsNoShot) {
    struct Case {
        float gravityY, gravityScale;
    };
    for (const Case c : {Case{0, 3.5f}, Case{9.81f, 3.5f}, Case{-9.81f, 0}, Case{-9.81f, -1}}) {
        AimingSearch s;
        s.aim = {10, 0};
        s.gravityY = c.gravityY;
        s.gravityScale = c.gravityScale;
        EXPECT_FALSE(SearchLaunchAngle(s).found) << c.gravityY << " x " << c.gravityScale;
    }
}

}  // namespace
}  // namespace vd
