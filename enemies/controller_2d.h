// Moves a box through the level by ray casts: stops at walls, walks slopes, reports contacts.
#pragma once

#include "enemies/collision_info.h"
#include "enemies/raycast_controller.h"
#include "platform/reflect.h"

namespace vd {

class Controller2D : public RaycastController {
    VD_COMPONENT(Controller2D)
  public:
    float maxClimbAngle = 80;
    float maxDescendAngle = 80;
    float checkGroundAheadLength = 0.35f;
    CollisionInfo collisions;
    Vec2 playerInput;
    // Off: moves go through everything (no side or vertical rays).
    bool HandlePhysic = true;
    // Swaps above and below, and the side one-way platforms are passed from.
    bool inverseGravity = false;
    bool isFacingRight = false;
    bool isWall = false;

    // Moves by `velocity` (this frame's displacement) with no steering input.
    // `_ignoreCheckGroundAhead` is accepted for callers and has no effect.
    void Move(Vec3 velocity, bool standingOnPlatform, bool _isFacingRight,
              bool _ignoreCheckGroundAhead);
    // Moves by `velocity`; input.y = -1 drops through one-way platforms.
    void Move(Vec3 velocity, Vec2 input, bool standingOnPlatform = false);
    void ResetFallingThroughPlatform();

    void Start() override;

  private:
    void HorizontalCollisions(Vec3& v);
    void VerticalCollisions(Vec3& v);
    void ClimbSlope(Vec3& v, float slopeAngle);
    void DescendSlope(Vec3& v);
    bool CheckGroundedAhead(const Vec3& v);
};

}  // namespace vd
