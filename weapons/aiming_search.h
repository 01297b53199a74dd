// The launch-angle search shared by archers and cannons: simulated flights at rising angles
// until the closest approach to the aim point stops improving.
#pragma once

#include "platform/math.h"

namespace vd {

struct AimingSearch {
    Vec2 from;
    Vec2 aim;
    // Launch speed, world units per second.
    float force = 25;
    // Time between two samples: fixedStep x stepCheck.
    float fixedStep = 0.02f;
    float stepCheck = 0.1f;
    float stepAngle = 1;
    // World gravity's y and the projectile's multiplier of it.
    float gravityY = -9.81f;
    float gravityScale = 1;
    // Raise the arc by turning counter-clockwise (target right) or clockwise.
    bool targetRight = true;
};

struct AimingResult {
    // False when the flight could never come down (no downward pull): no shot.
    bool found = false;
    // The first angle that did not improve, degrees.
    float angle = 0;
    // Last sampled point of that angle's flight.
    float x1 = 0, y1 = 0;
};

AimingResult SearchLaunchAngle(const AimingSearch& s);

}  // namespace vd
