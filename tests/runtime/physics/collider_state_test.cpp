#include "runtime/physics/collider_state.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace vd::runtime {
namespace {

bool SameBits(const b2AABB& a, const b2AABB& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The overlap search and the query index file fixtures by these boxes, worked out without
// Box2D's call for polygons: they must be Box2D's own to the bit, near the origin and far
// from it, for boxes, skewed quads and polygons up to eight corners, turned any way.
TEST(FixtureBoxTest, IsBox2DsOwnBoxToTheBit) {
    b2World world({0, 0});
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> size(0.01f, 3), off(-1, 1), turn(-b2_pi, b2_pi),
        place(-600, 600);
    int checked = 0;
    for (int i = 0; i < 600; ++i) {
        b2BodyDef def;
        def.position = i % 3 == 0 ? b2Vec2(off(rng), off(rng)) : b2Vec2(place(rng), place(rng));
        def.angle = i % 5 == 0 ? 0.0f : turn(rng);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape polygon;
        if (i % 2 == 0) {
            polygon.SetAsBox(size(rng), size(rng), {off(rng), off(rng)}, turn(rng));
        } else {
            const int n = 3 + i % (b2_maxPolygonVertices - 2);
            b2Vec2 v[b2_maxPolygonVertices];
            for (int k = 0; k < n; ++k) {
                const float a = 2 * b2_pi * (k + 0.5f + 0.4f * off(rng)) / n;
                v[k] = {size(rng) * std::cos(a), size(rng) * std::sin(a)};
            }
            polygon.Set(v, n);
        }
        b2CircleShape circle;
        circle.m_radius = size(rng);
        circle.m_p = {off(rng), off(rng)};
        for (const b2Shape* shape :
             {static_cast<const b2Shape*>(&polygon), static_cast<const b2Shape*>(&circle)}) {
            b2FixtureDef fd;
            fd.shape = shape;
            const b2Fixture* f = body->CreateFixture(&fd);
            b2AABB want;
            f->GetShape()->ComputeAABB(&want, body->GetTransform(), 0);
            EXPECT_TRUE(SameBits(FixtureBox(*f, 0), want)) << "shape " << i;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 1200);
}

}  // namespace
}  // namespace vd::runtime
