#include "runtime/physics/world_pose.h"

#include <cmath>

namespace vd::runtime {

namespace {
Vec2 Rotated(Vec2 v, float c, float s) {
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

bool Close(Vec2 a, Vec2 b) {
    // Relative to the size of the values: world coordinates of a few hundred units keep
    // about 1e-5 of absolute precision in floats.
    auto close = [](float x, float y) {
        return std::fabs(x - y) <= 1e-5f * (1.0f + std::fabs(x) + std::fabs(y));
    };
    return close(a.x, b.x) && close(a.y, b.y);
}
}  // namespace

float PlaneAngle(const Quat& rotation) {
    Vec3 x = rotation * Vec3{1, 0, 0};
    return std::atan2(x.y, x.x);
}

bool PlaneMap::Near(const PlaneMap& o) const {
    return Close(origin, o.origin) && Close(col0, o.col0) && Close(col1, o.col1);
}

PlaneMap MapInFrame(const WorldPose& pose, Vec2 framePosition, float frameAngle) {
    return MapInFrame(pose, framePosition, std::cos(frameAngle), std::sin(frameAngle));
}

PlaneMap MapInFrame(const WorldPose& pose, Vec2 framePosition, float frameCos, float frameSin) {
    // Into the frame: rotate by minus its angle.
    const float c = frameCos, s = -frameSin;
    PlaneMap m;
    m.origin = Rotated(Vec2(pose.position) - framePosition, c, s);
    m.col0 = Rotated(Vec2(pose.rotation * Vec3{pose.scale.x, 0, 0}), c, s);
    m.col1 = Rotated(Vec2(pose.rotation * Vec3{0, pose.scale.y, 0}), c, s);
    return m;
}

}  // namespace vd::runtime
