#include "weapons/aiming_search.h"

#include <cmath>

namespace vd {

namespace {
// Guards against inputs that would never stop (a full turn of angles, an endless flight).
constexpr int kMaxAngles = 360;
constexpr int kMaxSamples = 1 << 20;

// One flight: the closest distance to the aim point, sampled until the first point that
// is both lower than the one before and lower than the aim. Squared distances are compared
// and the root taken once: the root is monotonic, so the minimum is the same number.
float ClosestApproach(const AimingSearch& s, float angle, float& x1, float& y1) {
    const float rad = angle * kDeg2Rad;
    const float vx = s.force * std::cos(rad);
    const float vy = s.force * std::sin(rad);
    const float dt = s.fixedStep * s.stepCheck;
    const float halfG = 0.5f * s.gravityY * s.gravityScale;
    float best = 2147483648.0f * 2147483648.0f;
    float prevY = s.from.y;
    for (int k = 0; k < kMaxSamples; ++k) {
        const float t = dt * static_cast<float>(k);
        const float px = s.from.x + vx * t;
        const float py = s.from.y + vy * t + halfG * t * t;
        const float dx = s.aim.x - px;
        const float dy = s.aim.y - py;
        const float d2 = dx * dx + dy * dy;
        if (d2 < best) best = d2;
        x1 = px;
        y1 = py;
        if (py < prevY && py < s.aim.y) break;
        prevY = py;
    }
    return std::sqrt(best);
}
}  // namespace

AimingResult SearchLaunchAngle(const AimingSearch& s) {
    AimingResult r;
    const float pull = s.gravityY * s.gravityScale;
    if (!(pull < 0) || !std::isfinite(pull) || !std::isfinite(s.force) ||
        !std::isfinite(s.from.x) || !std::isfinite(s.from.y) || !std::isfinite(s.aim.x) ||
        !std::isfinite(s.aim.y) || !(s.fixedStep * s.stepCheck > 0))
        return r;
    const Vec2 d = s.aim - s.from;
    float angle = std::atan2(d.y, d.x) * 57.29578f;
    float best = 2147483648.0f;
    for (int i = 0; i < kMaxAngles; ++i) {
        const float closest = ClosestApproach(s, angle, r.x1, r.y1);
        if (!(closest < best)) break;
        best = closest;
        angle = s.targetRight ? angle + s.stepAngle : angle - s.stepAngle;
    }
    r.found = true;
    r.angle = angle;
    return r;
}

}  // namespace vd
