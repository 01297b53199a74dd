#include "enemies/controller_2d.h"

#include <cmath>

namespace vd {

namespace {
// Walls are faces this close to vertical.
constexpr float kWallMinAngle = 85;
constexpr float kWallMaxAngle = 95;
// How far a sideways probe reaches when the move itself is shorter than the skin.
constexpr float kMinSideProbe = 0.075f;
constexpr float kFallThroughSeconds = 0.2f;
// Beyond this the slope probe is no cheaper than the full cast.
constexpr float kDescendProbeMax = 1.0f;
// Keeps the probe's end clear of rounding in the reach test.
constexpr float kDescendProbeMargin = 0.01f;
const std::string kOneWayTag = "Through";

float Rad(float deg) {
    return deg * kDeg2Rad;
}
}  // namespace

void Controller2D::Start() {
    RaycastController::Start();
    collisions.faceDir = 1;
}

void Controller2D::Move(Vec3 velocity, bool standingOnPlatform, bool _isFacingRight,
                        bool /*_ignoreCheckGroundAhead*/) {
    isFacingRight = _isFacingRight;
    Move(velocity, Vec2{}, standingOnPlatform);
}

void Controller2D::Move(Vec3 velocity, Vec2 input, bool standingOnPlatform) {
    Vec3 v = velocity;
    const Bounds inset = InsetBounds();
    SpaceRays(inset);
    PlaceRayOrigins(inset);
    collisions.Reset();
    collisions.velocityOld = v;
    playerInput = input;

    if (v.x != 0) collisions.faceDir = static_cast<int>(Mathf::Sign(v.x));
    if (v.y < 0) DescendSlope(v);
    if (HandlePhysic) {
        HorizontalCollisions(v);
        if (v.y != 0) VerticalCollisions(v);
    }
    CheckGroundedAhead(v);

    // A standing enemy is not moved at all, so that physics has nothing of it to revisit.
    if (v.x != 0 || v.y != 0 || v.z != 0) transform().Translate(v, true);
    if (standingOnPlatform) collisions.below = true;
}

void Controller2D::ResetFallingThroughPlatform() {
    collisions.fallingThroughPlatform = false;
}

void Controller2D::HorizontalCollisions(Vec3& v) {
    const float dirX = static_cast<float>(collisions.faceDir);
    float rayLength = std::fabs(v.x) + skinWidth;
    if (std::fabs(v.x) < skinWidth) rayLength = kMinSideProbe;
    const Vec2 up = transform().up();
    isWall = false;
    // No facing before the first start: a ray without direction finds nothing.
    if (dirX == 0) return;

    for (int i = 0; i < horizontalRayCount; ++i) {
        Vec2 origin = dirX == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
        origin += up * (horizontalRaySpacing * static_cast<float>(i));
        RaycastHit2D hit =
            Physics2D::Raycast(origin, Vec2::right() * dirX, rayLength, collisionMask.value);
        // Distance 0: the ray starts inside something it is already passing.
        if (!hit || hit.distance == 0) continue;

        const float angle = Vec2::Angle(hit.normal, up);
        if (angle > kWallMinAngle && angle < kWallMaxAngle) isWall = true;

        if (i == 0 && angle <= maxClimbAngle) {
            if (collisions.descendingSlope) {
                collisions.descendingSlope = false;
                v = collisions.velocityOld;
            }
            // On a new slope, walk up to its foot first and climb only the rest.
            float toSlope = 0;
            if (angle != collisions.slopeAngleOld) {
                toSlope = hit.distance - skinWidth;
                v.x -= toSlope * dirX;
            }
            ClimbSlope(v, angle);
            v.x += toSlope * dirX;
        }

        if (!collisions.climbingSlope || angle > maxClimbAngle) {
            v.x = (hit.distance - skinWidth) * dirX;
            rayLength = hit.distance;
            if (collisions.climbingSlope)
                v.y = std::tan(Rad(collisions.slopeAngle)) * std::fabs(v.x);
            collisions.left = dirX == -1;
            collisions.right = dirX == 1;
            collisions.ClosestHit = hit;
        }
    }
}

void Controller2D::ClimbSlope(Vec3& v, float slopeAngle) {
    const float distance = std::fabs(v.x);
    const float climbY = std::sin(Rad(slopeAngle)) * distance;
    // Already rising faster (a jump or a push): keep it.
    if (v.y > climbY) return;
    v.y = climbY;
    v.x = std::cos(Rad(slopeAngle)) * distance * Mathf::Sign(v.x);
    collisions.below = true;
    collisions.climbingSlope = true;
    collisions.slopeAngle = slopeAngle;
}

void Controller2D::VerticalCollisions(Vec3& v) {
    const float dirY = Mathf::Sign(v.y);
    float rayLength = std::fabs(v.y) + skinWidth;
    const float passFrom = inverseGravity ? -1.0f : 1.0f;

    for (int i = 0; i < verticalRayCount; ++i) {
        Vec2 origin = dirY == -1 ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;
        origin += Vec2::right() * (verticalRaySpacing * static_cast<float>(i) + v.x);
        RaycastHit2D hit =
            Physics2D::Raycast(origin, Vec2::up() * dirY, rayLength, collisionMask.value);
        if (!hit) continue;

        if (hit.gameObject()->CompareTag(kOneWayTag)) {
            // Passed from its open side, and not stopped by while the box is inside it.
            if (dirY == passFrom || hit.distance == 0 || collisions.fallingThroughPlatform)
                continue;
            if (playerInput.y == -1) {
                collisions.fallingThroughPlatform = true;
                Invoke(&Controller2D::ResetFallingThroughPlatform, kFallThroughSeconds);
                continue;
            }
        }

        v.y = (hit.distance - skinWidth) * dirY;
        rayLength = hit.distance;
        if (collisions.climbingSlope)
            v.x = v.y / std::tan(Rad(collisions.slopeAngle)) * Mathf::Sign(v.x);

        if (inverseGravity) {
            collisions.below = dirY == 1;
            collisions.above = dirY == -1;
        } else {
            collisions.below = dirY == -1;
            collisions.above = dirY == 1;
        }
        collisions.ClosestHit = hit;
        collisions.hitBelowObj = nullptr;
        collisions.hitAboveObj = nullptr;
        if (dirY == -1) collisions.hitBelowObj = hit.gameObject();
        if (dirY == 1) collisions.hitAboveObj = hit.gameObject();
    }

    // A change of slope just ahead: stop at the foot of the new one.
    if (collisions.climbingSlope) {
        const float dirX = Mathf::Sign(v.x);
        rayLength = std::fabs(v.x) + skinWidth;
        const Vec2 up = transform().up();
        Vec2 origin =
            (dirX == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight) + up * v.y;
        // Along the world axis, like the side rays: dirX is a world direction, and an enemy
        // turned to face right has its own right axis pointing left, back through its box.
        RaycastHit2D hit =
            Physics2D::Raycast(origin, Vec2::right() * dirX, rayLength, collisionMask.value);
        if (hit) {
            const float angle = Vec2::Angle(hit.normal, up);
            if (angle != collisions.slopeAngle) {
                v.x = (hit.distance - skinWidth) * dirX;
                collisions.slopeAngle = angle;
            }
        }
    }
}

void Controller2D::DescendSlope(Vec3& v) {
    const float dirX = Mathf::Sign(v.x);
    // The trailing corner stays on the slope longest.
    const Vec2 origin = dirX == -1 ? raycastOrigins.bottomRight : raycastOrigins.bottomLeft;
    // A slope counts only within tan(angle) x |v.x| below the corner, so a probe twice the
    // steepest such reach decides flat ground and open air cheaply; a slope is cast again at
    // full length, for the distance that cast measures.
    const float reach = std::tan(Rad(maxDescendAngle)) * std::fabs(v.x);
    const bool probe = maxDescendAngle < 90 && reach >= 0 && reach < kDescendProbeMax;
    RaycastHit2D hit = Physics2D::Raycast(
        origin, Vec2::down(),
        probe ? skinWidth + 2 * reach + kDescendProbeMargin : Physics2D::kInfinity,
        collisionMask.value);
    if (!hit) return;

    float angle = Vec2::Angle(hit.normal, Vec2::up());
    if (angle == 0) return;
    if (probe) {
        hit = Physics2D::Raycast(origin, Vec2::down(), Physics2D::kInfinity, collisionMask.value);
        if (!hit) return;
        angle = Vec2::Angle(hit.normal, Vec2::up());
        if (angle == 0) return;
    }
    if (angle > maxDescendAngle) return;
    // Only a slope that falls away in the walking direction, and only when close to it.
    if (Mathf::Sign(hit.normal.x) != dirX) return;
    if (hit.distance - skinWidth > std::tan(Rad(angle)) * std::fabs(v.x)) return;

    const float distance = std::fabs(v.x);
    const float descendY = std::sin(Rad(angle)) * distance;
    v.x = std::cos(Rad(angle)) * distance * Mathf::Sign(v.x);
    v.y -= descendY;
    collisions.slopeAngle = angle;
    collisions.descendingSlope = true;
    collisions.below = true;
}

bool Controller2D::CheckGroundedAhead(const Vec3& v) {
    Vec2 origin;
    if (v.x == 0)
        origin = isFacingRight ? raycastOrigins.bottomRight : raycastOrigins.bottomLeft;
    else
        origin = collisions.faceDir == -1 ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
    RaycastHit2D hit =
        Physics2D::Raycast(origin, Vec2::down(), checkGroundAheadLength, collisionMask.value);
    if (!hit) return false;
    collisions.isGrounedAhead = true;
    return true;
}

VD_REGISTER_COMPONENT(Controller2D, RaycastController) {
    using C = Controller2D;
    b.field("maxClimbAngle", &C::maxClimbAngle);
    b.field("maxDescendAngle", &C::maxDescendAngle);
    b.field("checkGroundAheadLength", &C::checkGroundAheadLength);
    b.field("collisions", &C::collisions);
    b.field("playerInput", &C::playerInput);
    b.field("HandlePhysic", &C::HandlePhysic);
    b.field("inverseGravity", &C::inverseGravity);
    b.field("isFacingRight", &C::isFacingRight);
    b.field("isWall", &C::isWall);
    void (C::*moveFacing)(Vec3, bool, bool, bool) = &C::Move;
    void (C::*moveInput)(Vec3, Vec2, bool) = &C::Move;
    b.op("Move", moveFacing);
    b.op("Move", moveInput);
    b.op("ResetFallingThroughPlatform", &C::ResetFallingThroughPlatform);
}

}  // namespace vd
