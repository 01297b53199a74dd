// What the physics world keeps for one registered rigid body (runtime-internal).
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "platform/physics.h"
#include "runtime/physics/free_flight.h"
#include "runtime/physics/world_pose.h"

namespace vd::runtime {

struct ColliderState;

struct BodyState {
    // First, in one cache line: what every sync asks of every body.
    Rigidbody2D* rb = nullptr;  // valid while registered
    // Fields as last applied to the body.
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    float gravityScale = 1, drag = 0, angularDrag = 0, mass = 1;
    bool freezeRotation = false;
    bool massDirty = true;
    bool moved = true;    // its object or a parent moved since its pose was last compared
    bool pushed = false;  // a force or torque waits for the next step, which Box2D must take
    bool flying = false;  // the world steps it itself this step, so:
    FreeStep flight;

    b2Body* body = nullptr;
    Transform* transform = nullptr;  // the rigid body's, kept: reaching it is a call
    WorldPose pose;                  // the transform when body and transform last agreed
    WorldPose seen;                  // the transform's pose as last worked out, bit for bit
    PlaneAngleCache angleOfPose;
    b2Vec2 position{0, 0};  // the body's pose then
    float angle = 0;
    std::vector<ColliderState*> riders;  // colliders whose fixtures are on it
};

inline b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

}  // namespace vd::runtime
