#include "runtime/physics/resting_index.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace vd::runtime {
namespace {

bool SameBits(const b2AABB& a, const b2AABB& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A collider state on a body of its own, its fixtures made as the world makes them.
struct BoxOfSeenTest : ::testing::Test {
    b2World world{{0, 0}};
    ColliderState cs;

    BoxOfSeenTest() {
        b2BodyDef def;
        def.position = {412.37f, -3.1f};
        def.angle = 0.7f;
        cs.body = world.CreateBody(&def);
        cs.built = true;
    }
    void Make(std::initializer_list<const b2Shape*> shapes) {
        for (b2Fixture* f : cs.fixtures) cs.body->DestroyFixture(f);
        cs.fixtures.clear();
        for (const b2Shape* s : shapes) {
            b2FixtureDef fd;
            fd.shape = s;
            cs.fixtures.push_back(cs.body->CreateFixture(&fd));
        }
        ++cs.fixturesMade;
    }
    // Moves the body and lets the collider's view see it, as the search does.
    void MoveTo(b2Vec2 p, float angle) {
        cs.body->SetTransform(p, angle);
        const b2Transform& xf = cs.body->GetTransform();
        cs.seen.x = xf.p.x;
        cs.seen.y = xf.p.y;
        cs.seen.c = xf.q.c;
        cs.seen.s = xf.q.s;
    }
};

// The box from the copied corners is BoxOf's to the bit, and follows each making of the
// fixtures: to another box, to shapes it does not copy, and back.
TEST_F(BoxOfSeenTest, IsBoxOfToTheBitThroughRemakes) {
    b2PolygonShape box, other, octagon;
    box.SetAsBox(0.3f, 0.03f, {0.1f, -0.2f}, 0.4f);
    other.SetAsBox(1.5f, 0.5f, {-2, 1}, 0);
    b2Vec2 v[8];
    for (int k = 0; k < 8; ++k) v[k] = {std::cos(0.785f * k), std::sin(0.785f * k)};
    octagon.Set(v, 8);
    b2CircleShape circle;
    circle.m_radius = 0.4f;
    circle.m_p = {0.2f, 0.1f};
    struct Case {
        const char* what;
        std::initializer_list<const b2Shape*> shapes;
    } cases[] = {
        {"a box", {&box}},
        {"made again as another box", {&other}},
        {"a circle", {&circle}},
        {"eight corners", {&octagon}},
        {"two boxes", {&box, &other}},
        {"a box again", {&box}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.shapes);
        for (float x : {412.37f, -0.001f, 9000.5f}) {
            MoveTo({x, 2.25f}, x * 0.01f);
            EXPECT_TRUE(SameBits(BoxOfSeen(cs), BoxOf(cs)));
        }
    }
}

}  // namespace
}  // namespace vd::runtime
