#include "runtime/physics/free_flight.h"

#include <cstring>

namespace vd::runtime {

namespace {
bool SameBits(b2Vec2 a, b2Vec2 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
}  // namespace

bool CanFlyFree(const b2Body& body, bool pushed) {
    if (pushed || body.GetType() != b2_dynamicBody || body.GetJointList()) return false;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape::Type t = f->GetType();
        if (!f->IsSensor() || (t != b2Shape::e_polygon && t != b2Shape::e_circle)) return false;
    }
    return true;
}

bool PlanFreeStep(const b2Body& body, float dt, b2Vec2 gravity, FreeStep& step) {
    // The same operations in the same order as Box2D's island step, so that the result is
    // the same to the last bit; the force and torque are zero (a pushed body stays in Box2D).
    const float h = dt;
    const float mass = body.GetMass();
    const float invMass = 1.0f / mass;
    const b2Vec2 centre = body.GetLocalCenter();
    // Box2D's inverse inertia is not readable, but with no torque it only multiplies zero.
    const float invI = 0.0f;
    const b2Vec2 force(0.0f, 0.0f);
    const float torque = 0.0f;

    b2Vec2 c = body.GetWorldCenter();
    float a = body.GetAngle();
    b2Vec2 v = body.GetLinearVelocity();
    float w = body.GetAngularVelocity();

    v += h * invMass * (body.GetGravityScale() * mass * gravity + force);
    w += h * invI * torque;
    v *= 1.0f / (1.0f + h * body.GetLinearDamping());
    w *= 1.0f / (1.0f + h * body.GetAngularDamping());

    const b2Vec2 translation = h * v;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
        const float ratio = b2_maxTranslation / translation.Length();
        v *= ratio;
    }
    const float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) {
        const float ratio = b2_maxRotation / b2Abs(rotation);
        w *= ratio;
    }
    c += h * v;
    a += h * w;

    const b2Rot q(a);
    step.position = c - b2Mul(q, centre);
    step.angle = a;
    step.velocity = v;
    step.angularVelocity = w;
    // Setting the pose works the centre out again from it; it must come back as `c`.
    return SameBits(b2Mul(b2Transform(step.position, q), centre), c);
}

void TakeFreeStep(b2Body& body, const FreeStep& step) {
    body.SetTransform(step.position, step.angle);
    body.SetLinearVelocity(step.velocity);
    body.SetAngularVelocity(step.angularVelocity);
}

}  // namespace vd::runtime
