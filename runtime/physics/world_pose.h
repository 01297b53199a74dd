// Where a transform is in the world, and how its local plane maps into a body's frame
// (runtime-internal).
#pragma once

#include <bit>
#include <cstdint>

#include "platform/math.h"
#include "platform/object.h"

namespace vd::runtime {

// World position, rotation and scale of a transform, computed in one walk up the hierarchy,
// and a fingerprint of the parents met on the way.
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    uint64_t parents = 0;
    bool operator==(const WorldPose&) const = default;
};

// Inline: it runs for every collider before every query.
inline WorldPose ComputeWorldPose(const Transform& t) {
    WorldPose p;
    p.position = t.localPosition();
    p.rotation = t.localRotation();
    p.scale = t.localScale();
    uint64_t h = 0;
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        const Vec3 s = a->localScale();
        const Quat r = a->localRotation();
        p.position = a->localPosition() + r * Vec3::Scale(s, p.position);
        p.rotation = r * p.rotation;
        p.scale = Vec3::Scale(s, p.scale);
        h ^= reinterpret_cast<uintptr_t>(a) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    p.parents = h;
    return p;
}

// Angle in radians of the transform's x axis in the xy plane.
float PlaneAngle(const Quat& rotation);

// Whether two floats have the same bits (unlike ==, which holds for 0 and -0 and fails for
// NaN). Inline and by value: a call to memcmp costs more than the compares.
inline bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
inline bool SameBits(const Quat& a, const Quat& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

// PlaneAngle of the last rotation asked for, kept: most moves do not turn. Rotations are told
// apart by their bits, so the angle is always the one PlaneAngle gives.
class PlaneAngleCache {
  public:
    float Of(const Quat& rotation) {
        if (!known_ || !SameBits(rotation, rotation_)) {
            rotation_ = rotation;
            angle_ = PlaneAngle(rotation);
            known_ = true;
        }
        return angle_;
    }

  private:
    Quat rotation_;
    float angle_ = 0;
    bool known_ = false;
};

// An affine map of the xy plane: p -> origin + col0 * p.x + col1 * p.y.
struct PlaneMap {
    Vec2 origin;
    Vec2 col0{1, 0}, col1{0, 1};
    Vec2 Apply(Vec2 p) const { return origin + col0 * p.x + col1 * p.y; }
    // Whether the two maps place shapes within rounding of each other.
    bool Near(const PlaneMap& o) const;
};

// What a collider's map onto its body was last worked out from, told apart by their bits: a
// collider carried along with its body keeps its place on it, and needs no new map.
struct FrameInputs {
    Vec2 offset;  // the pose's position less the frame's
    Quat rotation;
    float scaleX = 0, scaleY = 0;
    float frame[2] = {};  // the frame's cosine and sine, or for its own body its angle and 0
    bool valid = false;

    static FrameInputs Of(const WorldPose& pose, Vec2 framePosition, float frameCos,
                          float frameSin) {
        return {Vec2(pose.position) - framePosition,
                pose.rotation,
                pose.scale.x,
                pose.scale.y,
                {frameCos, frameSin},
                true};
    }
    static FrameInputs OfOwnBody(const WorldPose& pose, float angle) {
        const Vec2 at(pose.position);
        return {at - at, pose.rotation, pose.scale.x, pose.scale.y, {angle, 0}, true};
    }
    bool Same(const FrameInputs& o) const {
        return valid && o.valid && SameBits(offset.x, o.offset.x) &&
               SameBits(offset.y, o.offset.y) && SameBits(rotation, o.rotation) &&
               SameBits(scaleX, o.scaleX) && SameBits(scaleY, o.scaleY) &&
               SameBits(frame[0], o.frame[0]) && SameBits(frame[1], o.frame[1]);
    }
};

// Maps the transform's local plane (scale and rotation included, mirroring too) into the frame
// of a body at `framePosition` turned by `frameAngle` radians.
PlaneMap MapInFrame(const WorldPose& pose, Vec2 framePosition, float frameAngle);
// The same with the cosine and sine of the frame's angle.
PlaneMap MapInFrame(const WorldPose& pose, Vec2 framePosition, float frameCos, float frameSin);

}  // namespace vd::runtime
