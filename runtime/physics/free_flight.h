// Dynamic bodies that carry only triggers, such as arrows in flight: nothing they touch is
// solved, so the world moves them itself, exactly as Box2D's step would, and keeps them out
// of Box2D's broad phase, where fast movers are re-filed and re-paired every step
// (runtime-internal).
#pragma once

#include <box2d/box2d.h>

namespace vd::runtime {

// Whether the world may take the body's step over from Box2D: dynamic, without joints, no
// force or torque waiting to be applied (`pushed`), and only trigger fixtures of shapes that
// Box2D pairs with every other shape (polygons and circles).
bool CanFlyFree(const b2Body& body, bool pushed);

// One step of a body alone in its island, with nothing to solve, as Box2D takes it.
struct FreeStep {
    b2Vec2 position;  // of the body's origin
    float angle = 0;
    b2Vec2 velocity;
    float angularVelocity = 0;
};
// Works out the step of `dt` (gravity, damping, the speed limits, the new pose). False when
// setting that pose would not leave the body's mass centre exactly where Box2D keeps it (a
// centre off the origin, by rounding), so that Box2D must take the step.
bool PlanFreeStep(const b2Body& body, float dt, b2Vec2 gravity, FreeStep& step);
void TakeFreeStep(b2Body& body, const FreeStep& step);

}  // namespace vd::runtime
