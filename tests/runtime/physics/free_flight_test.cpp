/*
 * Checks that the free step moves a lone trigger body exactly as Box2D would, and that CanFlyFree
 * turns down bodies unfit for it. The first test builds every launch twice, in two worlds of equal
 * gravity, lets Box2D alone step one body, moves the other by PlanFreeStep and TakeFreeStep where
 * the plan allows, and compares the two after each step. The second test only puts a table of
 * bodies to CanFlyFree and steps no world.
 */
#include "runtime/physics/free_flight.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace vd::runtime {
namespace {

// Stricter than ==: 0.0f and -0.0f count as different, while a NaN equals a NaN of the same bits.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct Launch {
    const char* what;
    b2Vec2 velocity;
    float angularVelocity, gravityScale, damping, angularDamping;
    bool fixedRotation;
    b2Vec2 centre;  // of the trigger box on the body
};

// A body of one fixture, of density 1.
b2Body* AddBody(b2World& world, const b2BodyDef& def, const b2Shape& shape, bool sensor) {
    b2Body* b = world.CreateBody(&def);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.isSensor = sensor;
    fd.density = 1;
    // Box2D clones the shape here, so callers may pass one that lives on their stack.
    b->CreateFixture(&fd);
    return b;
}

// An arrow-sized trigger box of mass 0.1 launched as `l` says.
b2Body* MakeBody(b2World& world, const Launch& l) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {-7.25f, 0.5f};
    def.angle = 0.3f;
    def.linearVelocity = l.velocity;
    def.angularVelocity = l.angularVelocity;
    def.gravityScale = l.gravityScale;
    def.linearDamping = l.damping;
    def.angularDamping = l.angularDamping;
    def.fixedRotation = l.fixedRotation;
    b2PolygonShape box;
    box.SetAsBox(0.3f, 0.05f, l.centre, 0);
    b2Body* b = AddBody(world, def, box, true);
    b2MassData md;
    b->GetMassData(&md);
    // Inertia grows in proportion to mass, so it is scaled before md.mass is overwritten: the 0.6
    // x 0.1 box at density 1 weighs 0.06, which makes the factor 0.1 / 0.06, about 1.67.
    md.I *= 0.1f / md.mass;
    md.mass = 0.1f;
    b->SetMassData(&md);
    return b;
}

// A body stepped by Box2D, and its twin in a world of its own that Box2D steps only where
// the free step cannot be taken exactly, end every step in the same pose with the same
// velocities, to the last bit.
TEST(FreeFlight, FliesAsBox2DStepsALoneBody) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> any(-30, 30);
    // The 400, -300 launch has speed 500, about 8.3 units in a step of 1/60; Box2D's default limit
    // of 2 units a step cuts it to 120, and the free step must make the same cut.
    std::vector<Launch> launches = {
        {"arrow", {18, 9}, 0, 3.5f, 0, 0, true, {0, 0}},
        {"spinning and damped", {-4, 12}, 200, 1, 0.7f, 0.3f, false, {0, 0}},
        {"past the speed limits", {400, -300}, 90, 0, 0, 0, false, {0, 0}},
        {"upwards gravity", {1, 0}, -3, -2, 0.1f, 0, false, {0, 0}},
        {"at rest", {0, 0}, 0, 0, 0, 0, true, {0, 0}},
        {"mass centre off the origin", {6, 3}, 40, 1, 0, 0, false, {0.3f, 0.1f}},
    };
    // The seed is fixed, so a failing launch comes back on the next run. The divisions keep
    // gravity scales within -3 to 3, dampings within 0 to 1 and box centres within 0.1 of the
    // origin.
    for (int i = 0; i < 20; ++i)
        launches.push_back({"random",
                            {any(rng), any(rng)},
                            any(rng),
                            any(rng) / 10,
                            std::abs(any(rng)) / 30,
                            std::abs(any(rng)) / 30,
                            i % 2 == 0,
                            {any(rng) / 300, any(rng) / 300}});
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.what);
        b2World world({0.5f, -9.81f}), twinWorld({0.5f, -9.81f});
        b2Body* stepped = MakeBody(world, l);
        b2Body* flown = MakeBody(twinWorld, l);
        ASSERT_TRUE(CanFlyFree(*flown, false));
        int freeSteps = 0;
        for (int step = 0; step < 300; ++step) {
            FreeStep s;
            const bool free = PlanFreeStep(*flown, 1.0f / 60, twinWorld.GetGravity(), s);
            // A disabled body is left out of Box2D's step, so the twin is not moved twice. The
            // plan is made before the step and taken after it; where there is none, the body is
            // enabled again and Box2D moves it.
            flown->SetEnabled(!free);
            world.Step(1.0f / 60, 8, 3);
            twinWorld.Step(1.0f / 60, 8, 3);
            if (free) {
                TakeFreeStep(*flown, s);
                ++freeSteps;
            }
            const b2Vec2 p0 = stepped->GetPosition(), p1 = flown->GetPosition();
            const b2Vec2 v0 = stepped->GetLinearVelocity(), v1 = flown->GetLinearVelocity();
            // Box2D integrates the mass centre and derives the position from it and the angle, so
            // both are compared.
            const b2Vec2 c0 = stepped->GetWorldCenter(), c1 = flown->GetWorldCenter();
            ASSERT_TRUE(SameBits(p0.x, p1.x) && SameBits(p0.y, p1.y)) << "step " << step;
            ASSERT_TRUE(SameBits(c0.x, c1.x) && SameBits(c0.y, c1.y)) << "step " << step;
            ASSERT_TRUE(SameBits(v0.x, v1.x) && SameBits(v0.y, v1.y)) << "step " << step;
            ASSERT_TRUE(SameBits(stepped->GetAngle(), flown->GetAngle())) << "step " << step;
            ASSERT_TRUE(SameBits(stepped->GetAngularVelocity(), flown->GetAngularVelocity()));
        }
        // A box centred on the body must fly free on all 300 steps; otherwise the test could pass
        // by leaving everything to Box2D. Off-centre boxes may fall back to it.
        if (l.centre.x == 0 && l.centre.y == 0) {
            EXPECT_EQ(freeSteps, 300);
        }
    }
}

TEST(FreeFlight, LeavesToBox2DWhatItCannotFlyTheSameWay) {
    b2World world({0, -10});
    auto make = [&](b2BodyType type, bool sensor, const b2Shape& shape) {
        b2BodyDef def;
        def.type = type;
        return AddBody(world, def, shape, sensor);
    };
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2EdgeShape edge;
    edge.SetTwoSided({-1, 0}, {1, 0});
    struct Case {
        const char* what;
        b2Body* body;
        // `pushed` goes straight to CanFlyFree as its second argument. No force is applied to the
        // body, so the last case differs from the first by this flag alone.
        bool pushed, flies;
    } cases[] = {
        {"a trigger box", make(b2_dynamicBody, true, box), false, true},
        {"a trigger circle", make(b2_dynamicBody, true, circle), false, true},
        {"a solid box", make(b2_dynamicBody, false, box), false, false},
        {"a kinematic trigger", make(b2_kinematicBody, true, box), false, false},
        {"a trigger edge", make(b2_dynamicBody, true, edge), false, false},
        {"a force waiting", make(b2_dynamicBody, true, box), true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CanFlyFree(*c.body, c.pushed), c.flies) << c.what;
}

}  // namespace
}  // namespace vd::runtime
