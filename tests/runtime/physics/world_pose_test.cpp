#include "runtime/physics/world_pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vd::runtime {
namespace {

// The caches tell inputs apart by their bits: one that took two different inputs for the same
// would keep a stale angle or map; one that took the same for different would only work more.
TEST(WorldPoseTest, CachesKeepAnAnswerOnlyForTheSameBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Quat first, second;
        bool same;
    } cases[] = {
        {"the same turn", Quat::AngleZ(30), Quat::AngleZ(30), true},
        {"another turn", Quat::AngleZ(30), Quat::AngleZ(31), false},
        {"turned back to none", Quat::AngleZ(90), Quat::identity(), false},
        {"z of 0 and of -0", Quat{0, 0, 0, 1}, Quat{0, 0, -0.0f, 1}, false},
        {"NaN and NaN", Quat{0, 0, nan, 1}, Quat{0, 0, nan, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SameBits(c.first, c.second), c.same);
        PlaneAngleCache cache;
        cache.Of(c.first);
        const float angle = cache.Of(c.second);
        const float fresh = PlaneAngle(c.second);
        EXPECT_TRUE(SameBits(angle, fresh) || (std::isnan(angle) && std::isnan(fresh)));

        WorldPose a, b;
        a.rotation = c.first;
        b.rotation = c.second;
        const FrameInputs in = FrameInputs::Of(a, {1, 2}, 1, 0);
        EXPECT_EQ(in.Same(FrameInputs::Of(b, {1, 2}, 1, 0)), c.same);
        EXPECT_FALSE(in.Same(FrameInputs::Of(a, {1, 2}, 1, -0.0f))) << "the frame's sine";
        EXPECT_FALSE(in.Same(FrameInputs{})) << "one never worked out";
    }
}

}  // namespace
}  // namespace vd::runtime
