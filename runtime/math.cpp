#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/math.h"

namespace vd {

Quat Quat::Euler(Vec3 deg) {
    auto axis = [](float d, int which) {
        float h = d * kDeg2Rad * 0.5f;
        Quat q{0, 0, 0, std::cos(h)};
        (which == 0 ? q.x : which == 1 ? q.y : q.z) = std::sin(h);
        return q;
    };
    // A turn about z alone (every 2D turn): the two other factors are exactly the identity,
    // and multiplying by them changes only a z of -0 into +0.
    if (std::bit_cast<uint32_t>(deg.x) == 0 && std::bit_cast<uint32_t>(deg.y) == 0 &&
        std::isfinite(deg.z)) {
        Quat q = axis(deg.z, 2);
        q.z += 0.0f;
        return q;
    }
    // Z first, then X, then Y.
    return axis(deg.y, 1) * axis(deg.x, 0) * axis(deg.z, 2);
}

Vec3 Quat::eulerAngles() const {
    float r02 = 2 * (x * z + y * w), r22 = 1 - 2 * (x * x + y * y);
    float r10 = 2 * (x * y + z * w), r11 = 1 - 2 * (x * x + z * z);
    float r12 = 2 * (y * z - x * w);
    float r00 = 1 - 2 * (y * y + z * z), r20 = 2 * (x * z - y * w);
    float sa = std::clamp(-r12, -1.0f, 1.0f);
    float a = std::asin(sa), b, c;
    if (std::fabs(sa) < 0.99999f) {
        b = std::atan2(r02, r22);
        c = std::atan2(r10, r11);
    } else {
        b = std::atan2(-r20, r00);
        c = 0;
    }
    auto wrap = [](float rad) {
        float d = rad * kRad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0) d += 360.0f;
        // Values a hair under 360 come from rounding; report them as 0.
        if (d > 359.9999f) d = 0;
        return d;
    };
    return {wrap(a), wrap(b), wrap(c)};
}

}  // namespace vd
