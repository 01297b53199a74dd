// What a raycast move touched, and the corners its rays start from.
#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace vd {

// Corners of the box inset by the skin width.
struct RaycastOrigins {
    Vec2 topLeft, topRight;
    Vec2 bottomLeft, bottomRight;

    static void Declare(TypeBuilder<RaycastOrigins>& b) {
        b.field("topLeft", &RaycastOrigins::topLeft);
        b.field("topRight", &RaycastOrigins::topRight);
        b.field("bottomLeft", &RaycastOrigins::bottomLeft);
        b.field("bottomRight", &RaycastOrigins::bottomRight);
    }
};

struct CollisionInfo {
    bool above = false, below = false;
    bool left = false, right = false;
    // Not a declared field: a hit holds a raw collider that is only valid in the frame it was
    // cast, so it is neither saved, loaded nor copied.
    RaycastHit2D ClosestHit;
    Ref<GameObject> hitBelowObj, hitAboveObj;
    bool isGrounedAhead = false;
    bool climbingSlope = false;
    bool descendingSlope = false;
    float slopeAngle = 0, slopeAngleOld = 0;
    Vec3 velocityOld;
    int faceDir = 0;
    bool fallingThroughPlatform = false;

    // Clears the per-move flags; the facing, the drop-through state and the hits stay.
    void Reset() {
        above = below = false;
        left = right = false;
        isGrounedAhead = false;
        climbingSlope = false;
        descendingSlope = false;
        slopeAngleOld = slopeAngle;
        slopeAngle = 0;
    }

    static void Declare(TypeBuilder<CollisionInfo>& b) {
        using C = CollisionInfo;
        b.field("above", &C::above);
        b.field("below", &C::below);
        b.field("left", &C::left);
        b.field("right", &C::right);
        b.field("hitBelowObj", &C::hitBelowObj);
        b.field("hitAboveObj", &C::hitAboveObj);
        b.field("isGrounedAhead", &C::isGrounedAhead);
        b.field("climbingSlope", &C::climbingSlope);
        b.field("descendingSlope", &C::descendingSlope);
        b.field("slopeAngle", &C::slopeAngle);
        b.field("slopeAngleOld", &C::slopeAngleOld);
        b.field("velocityOld", &C::velocityOld);
        b.field("faceDir", &C::faceDir);
        b.field("fallingThroughPlatform", &C::fallingThroughPlatform);
    }
};

}  // namespace vd
