/*
 * Passes a component's motion calls on to its Box2D body while PhysicsWorld has one, and otherwise
 * works on the component's pending fields or its transform. Reads take the body as it stands.
 * Writes go through Live, which applies the component's fields first, so that a force or velocity
 * meets the current settings. Enabling adds the body to the world; disabling or destroying removes
 * it.
 */
#include "platform/physics.h"
#include "runtime/physics/box2d_vectors.h"
#include "runtime/physics/physics_world.h"

namespace vd {

using runtime::B2;
using runtime::BodyState;
using runtime::PhysicsWorld;
using runtime::V;

namespace {
// The live body with the component's current fields applied, or nullptr.
BodyState* Live(const Rigidbody2D* rb) {
    BodyState* bs = PhysicsWorld::StateOf(rb);
    if (bs) PhysicsWorld::Get().ApplyFields(*bs);
    return bs;
}
}  // namespace

Vec2 Rigidbody2D::velocity() const {
    const BodyState* bs = PhysicsWorld::StateOf(this);
    return bs ? V(bs->body->GetLinearVelocity()) : pendingVelocity;
}

void Rigidbody2D::setVelocity(Vec2 v) {
    if (BodyState* bs = Live(this))
        bs->body->SetLinearVelocity(B2(v));
    else
        pendingVelocity = v;
}

// Degrees per second on both paths: Box2D keeps radians, while the pending value is already in
// degrees.
float Rigidbody2D::angularVelocity() const {
    const BodyState* bs = PhysicsWorld::StateOf(this);
    return bs ? bs->body->GetAngularVelocity() * kRad2Deg : pendingAngularVelocity;
}

void Rigidbody2D::setAngularVelocity(float degPerSec) {
    if (BodyState* bs = Live(this))
        bs->body->SetAngularVelocity(degPerSec * kDeg2Rad);
    else
        pendingAngularVelocity = degPerSec;
}

// Live is called only for its effect of applying the new type to a body; without one, just the
// field changes.
void Rigidbody2D::setBodyType(RigidbodyType2D t) {
    bodyType = t;
    Live(this);
}

Vec2 Rigidbody2D::position() const {
    const BodyState* bs = PhysicsWorld::StateOf(this);
    return bs ? V(bs->body->GetPosition()) : Vec2(transform().position());
}

// The `true` wakes a sleeping body, which would otherwise ignore the push. Without a body, an
// impulse of 6 on a mass of 2 adds 3 to the pending velocity.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (BodyState* bs = Live(this)) {
        if (mode == ForceMode2D::Impulse) {
            bs->body->ApplyLinearImpulseToCenter(B2(force), true);
        } else {
            bs->body->ApplyForceToCenter(B2(force), true);
            bs->pushed = true;
        }
        return;
    }
    // Without a body a force has no step to act over; an impulse still changes the velocity.
    if (mode == ForceMode2D::Impulse && mass > 0) pendingVelocity += force / mass;
}

// Turns the force from the body's axes to the world's, then leaves the mode and the case without a
// body to AddForce.
void Rigidbody2D::AddRelativeForce(Vec2 force, ForceMode2D mode) {
    const BodyState* bs = PhysicsWorld::StateOf(this);
    Vec2 world = bs ? V(bs->body->GetWorldVector(B2(force)))
                    : Vec2(transform().TransformDirection(Vec3(force)));
    AddForce(world, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    BodyState* bs = Live(this);
    // Unlike in AddForce, an impulse is dropped too when there is no body.
    if (!bs) return;
    if (mode == ForceMode2D::Impulse) {
        bs->body->ApplyAngularImpulse(torque, true);
    } else {
        bs->body->ApplyTorque(torque, true);
        bs->pushed = true;
    }
}

void Rigidbody2D::OnEnable() {
    PhysicsWorld::Get().AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (bodyHandle) PhysicsWorld::Get().RemoveBody(this);
}

void Rigidbody2D::OnDestroy() {
    if (bodyHandle) PhysicsWorld::Get().RemoveBody(this);
}

// The velocities are bound through their accessors, so access by name reaches the body; the plain
// fields wait for the next ApplyFields.
VD_REGISTER_COMPONENT(Rigidbody2D, Behaviour) {
    b.field("bodyType", &Rigidbody2D::bodyType);
    b.field("mass", &Rigidbody2D::mass);
    b.field("gravityScale", &Rigidbody2D::gravityScale);
    b.field("drag", &Rigidbody2D::drag);
    b.field("angularDrag", &Rigidbody2D::angularDrag);
    b.field("freezeRotation", &Rigidbody2D::freezeRotation);
    b.property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::setVelocity);
    b.property("angularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::setAngularVelocity);
}

}  // namespace vd
