#include <cmath>
#include <functional>

#include "runtime/physics/physics_world.h"
#include "tests/runtime/physics/physics_fixture.h"

namespace vd::test {
namespace {

using Collider2DTest = PhysicsTest;

TEST_F(Collider2DTest, QueryInTheSameFrameSeesTheColliderWhereItsTransformNowIs) {
    // A 2 x 1 box offset by (1, 0) under a parent at the origin: x from 0 to 2. A ray from
    // (10, 0.25) to the left finds its right face.
    using Change = std::function<void(GameObject&, GameObject&)>;  // (box, parent)
    struct Case {
        const char* name;
        Change change;
        float rightFace;
    };
    // clang-format off
    const Case cases[] = {
        {"unchanged", [](GameObject&, GameObject&) {}, 2},
        {"moved", [](GameObject& b, GameObject&) { b.transform().setPosition({3, 0, 0}); }, 5},
        {"turned a quarter about z", [](GameObject& b, GameObject&) { b.transform().setEulerAngles({0, 0, 90}); }, 0.5f},
        {"scaled", [](GameObject& b, GameObject&) { b.transform().setLocalScale({2, 1, 1}); }, 4},
        {"mirrored by scale", [](GameObject& b, GameObject&) { b.transform().setLocalScale({-1, 1, 1}); }, 0},
        {"mirrored by turning about y", [](GameObject& b, GameObject&) { b.transform().setEulerAngles({0, 180, 0}); }, 0},
        // A collider's own fields reach the queries at the next frame (or move).
        {"resized", [](GameObject& b, GameObject&) { b.GetComponent<BoxCollider2D>()->size = {4, 1}; runtime::Engine::Get().Step(); }, 3},
        {"parent moved", [](GameObject&, GameObject& p) { p.transform().setPosition({1, 0, 0}); }, 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Engine::Get().Reset();
        GameObject* parent = Object("parent", {0, 0});
        GameObject* go = GameObject::Create("box", &parent->transform());
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {2, 1};
        box->offset = {1, 0};
        Frames(1);
        ASSERT_TRUE(Physics2D::Raycast({10, 0.25f}, {-1, 0}));
        c.change(*go, *parent);
        RaycastHit2D hit = Physics2D::Raycast({10, 0.25f}, {-1, 0});
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.point.x, c.rightFace, 1e-4f);
        EXPECT_NEAR(box->bounds().max().x, c.rightFace, 1e-4f);
        EXPECT_TRUE(box->OverlapPoint({c.rightFace - 0.1f, 0.25f}));
        EXPECT_FALSE(box->OverlapPoint({c.rightFace + 0.1f, 0.25f}));
    }
}

TEST_F(Collider2DTest, SwitchedOffColliderIsNotHitButKeepsItsBounds) {
    BoxCollider2D* box = Box("box", {0, 0}, {2, 2});
    box->setEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}));
    EXPECT_NEAR(box->bounds().min().x, -1, 1e-6f);
    box->setEnabled(true);
    EXPECT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}));
}

TEST_F(Collider2DTest, PolygonsOfManyCornersAndConcaveOutlinesKeepTheirShape) {
    // A 12-sided ring approximation (more corners than Box2D takes) and a U whose gap must
    // stay open.
    std::vector<Vec2> round;
    for (int i = 0; i < 12; ++i) {
        float a = i * 30 * kDeg2Rad;
        round.push_back({2 * std::cos(a), 2 * std::sin(a)});
    }
    Object("round", {0, 0})->AddComponent<PolygonCollider2D>()->points = round;
    Object("u", {10, 0})->AddComponent<PolygonCollider2D>()->points = {
        {-2, -2}, {2, -2}, {2, 2}, {1, 2}, {1, -1}, {-1, -1}, {-1, 2}, {-2, 2}};
    struct Case {
        Vec2 from, to;
        bool hits;
        float distance;
    } cases[] = {
        {{-5, 0}, {5, 0}, true, 3},  // the 12-gon's corner at 180 degrees
        // Its edge from 270 to 300 degrees, past the first eight corners.
        {{1, -5}, {1, 5}, true, 5 - 2 * std::sin(60 * kDeg2Rad)},
        {{10, 5}, {10, -0.5f}, false, 0},  // down the U's gap
        {{10, 5}, {10, -5}, true, 6},      // onto the U's floor at y = -1
        {{5, 1}, {15, 1}, true, 3},        // the U's left arm
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        RaycastHit2D hit = Physics2D::Linecast(c.from, c.to);
        EXPECT_EQ(static_cast<bool>(hit), c.hits);
        if (hit && c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace vd::test

namespace vd::test {
namespace {

TEST_F(Collider2DTest, WorldStepsOnlyWhileSomethingMovesOrCanMove) {
    auto& world = runtime::PhysicsWorld::Get();
    Box("ground", {0, 0}, {10, 1});
    BoxCollider2D* zone = Box("zone", {0, 5}, {1, 1}, 0, true);
    ContactLog* log = Log(zone);
    Frames(5);
    const int64_t idle = world.simulatedSteps();
    Frames(20);
    EXPECT_EQ(world.simulatedSteps(), idle) << "nothing moved, nothing can move";

    // Moved by its transform after idle frames: the step runs and the trigger meets the ground.
    zone->transform().setPosition({0, 0.5f, 0});
    Frames(3);
    EXPECT_GT(world.simulatedSteps(), idle);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter:ground"}));

    // A resized collider counts as a change too.
    Frames(5);
    const int64_t before = world.simulatedSteps();
    zone->size = {1, 0.1f};
    zone->transform().setPosition({0, 5, 0});
    Frames(3);
    EXPECT_GT(world.simulatedSteps(), before);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter:ground", "exit:ground"}));

    // Switched on where it overlaps, then met by a cast before the step: the cast builds it,
    // and the step must still run so that the trigger meets the ground.
    Frames(5);
    zone->setEnabled(false);
    zone->transform().setPosition({2, 0.5f, 0});
    Frames(5);
    zone->setEnabled(true);
    EXPECT_TRUE(Physics2D::Raycast({2, 3}, {0, -1}, 5));
    Frames(3);
    EXPECT_EQ(log->events,
              (std::vector<std::string>{"enter:ground", "exit:ground", "enter:ground"}));

    // A dynamic body can move by itself: every fixed step simulates.
    Body(Circle("ball", {3, 3}, 0.5f), RigidbodyType2D::Dynamic);
    const int64_t falling = world.simulatedSteps();
    Frames(30);
    EXPECT_GE(world.simulatedSteps() - falling, 24);
}

}  // namespace
}  // namespace vd::test
