#include "platform/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vd {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Bit for bit, so that a -0 against a +0 counts as a difference; any NaN matches any NaN.
bool SameBits(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}
::testing::AssertionResult SameBits(Vec3 a, Vec3 b) {
    if (SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}
::testing::AssertionResult SameBits(Quat a, Quat b) {
    if (SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", "
           << b.y << ", " << b.z << ", " << b.w << ")";
}

// The rotation formula written out in full, with no shortcut.
Vec3 Rotated(Quat q, Vec3 v) {
    const float tx = 2 * (q.y * v.z - q.z * v.y);
    const float ty = 2 * (q.z * v.x - q.x * v.z);
    const float tz = 2 * (q.x * v.y - q.y * v.x);
    return {v.x + q.w * tx + (q.y * tz - q.z * ty), v.y + q.w * ty + (q.z * tx - q.x * tz),
            v.z + q.w * tz + (q.x * ty - q.y * tx)};
}

// Euler angles as the product of the three turns, Z first, then X, then Y.
Quat EulerByProduct(Vec3 deg) {
    auto axis = [](float d, int which) {
        float h = d * kDeg2Rad * 0.5f;
        Quat q{0, 0, 0, std::cos(h)};
        (which == 0 ? q.x : which == 1 ? q.y : q.z) = std::sin(h);
        return q;
    };
    return axis(deg.y, 1) * axis(deg.x, 0) * axis(deg.z, 2);
}

const std::vector<float> kComponents = {0.0f,  -0.0f, 1.5f, -2.25f, 1e-40f, -1e-40f,
                                        3e38f, -7.0f, 0.1f, kInf,   -kInf,  kNaN};

}  // namespace

// Unturned objects skip the formula; the result must be what the formula gives, zero signs,
// overflow and non-finite components included, whatever the signs of the quaternion's zeros.
TEST(QuatRotation, ShortcutsGiveTheFormulasBits) {
    std::vector<Quat> turns = {{0, 0, 0, 1},
                               {-0.0f, -0.0f, -0.0f, 1},
                               {0, -0.0f, 0, 1},
                               Quat::AngleZ(90),
                               Quat::Euler({0, 180, 0})};
    for (const Quat& q : turns) {
        for (float a : kComponents)
            for (float b : kComponents)
                for (float c : kComponents) {
                    const Vec3 v{a, b, c};
                    EXPECT_TRUE(SameBits(q * v, Rotated(q, v)))
                        << "q (" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
                }
    }
}

TEST(QuatRotation, TurnsAboutZAloneGiveTheProductsBits) {
    std::vector<Vec3> angles;
    for (float z : {0.0f, -0.0f, 90.0f, -90.0f, 180.0f, -180.0f, 360.0f, 45.5f, -1e-30f, 1e-30f,
                    540.0f, 1e6f, -123.456f, kInf, kNaN})
        angles.push_back({0, 0, z});
    // Zeros of the other axes with a sign, and real turns about them, take the full product.
    angles.push_back({-0.0f, 0, 30});
    angles.push_back({0, -0.0f, 30});
    angles.push_back({0, 180, 30});
    angles.push_back({10, 0, -30});
    for (const Vec3& deg : angles) {
        SCOPED_TRACE(testing::Message() << deg.x << " " << deg.y << " " << deg.z);
        EXPECT_TRUE(SameBits(Quat::Euler(deg), EulerByProduct(deg)));
    }
    for (int i = -7200; i <= 7200; ++i) {
        const float z = static_cast<float>(i) * 0.1f;
        ASSERT_TRUE(SameBits(Quat::AngleZ(z), EulerByProduct({0, 0, z}))) << z;
    }
}

}  // namespace vd
