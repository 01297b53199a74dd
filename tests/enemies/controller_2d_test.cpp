#include "enemies/controller_2d.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "tests/support/game_fixture.h"

namespace vd {

namespace {

constexpr int kGround = 8;
constexpr int kEnemy = 9;
constexpr float kSkin = RaycastController::skinWidth;
constexpr float kTol = 1e-4f;

class Controller2DTest : public test::GameTest {
  protected:
    // A 1 x 1 mover centred at `center` whose rays see the ground layer only.
    Controller2D* Mover(Vec2 center, bool disableBox = false) {
        GameObject* go = GameObject::Create("Enemy");
        go->setLayer(kEnemy);
        go->transform().setPosition(center);
        // Inactive while built, so that Awake sees the fields.
        go->SetActive(false);
        go->AddComponent<BoxCollider2D>();
        auto* c = go->AddComponent<Controller2D>();
        c->collisionMask.value = 1 << kGround;
        c->disableBoxColliderOnStart = disableBox;
        go->SetActive(true);
        return c;
    }
    static GameObject* Block(Vec2 center, Vec2 size, const std::string& tag = "Untagged") {
        GameObject* go = GameObject::Create("Block");
        go->setLayer(kGround);
        go->setTag(tag);
        go->transform().setPosition(center);
        go->AddComponent<BoxCollider2D>()->size = size;
        return go;
    }
    // A solid to the right of the face from `foot` to `top`.
    static GameObject* Face(Vec2 foot, Vec2 top) {
        GameObject* go = GameObject::Create("Face");
        go->setLayer(kGround);
        go->AddComponent<PolygonCollider2D>()->points = {foot, foot + Vec2{6, 0}, top + Vec2{6, 0},
                                                         top};
        return go;
    }
    static Vec2 Pos(Controller2D* c) { return c->transform().position(); }
    // One frame: the controller's Start sets its ray spacing and faces right.
    static void Settle() { Frames(1); }
};

TEST_F(Controller2DTest, AWallCutsTheMoveAtItsFace) {
    for (float dir : {1.0f, -1.0f}) {
        SCOPED_TRACE(dir);
        runtime::Engine::Get().Reset();
        // Faces 1 unit beyond the leading edge, at x = +-1.5.
        Block({2.0f * dir, 0}, {1, 4});
        Controller2D* m = Mover({0, 0});
        Settle();
        m->Move({2 * dir, 0, 0}, {0, 0});
        EXPECT_NEAR(Pos(m).x, 1.0f * dir, kTol);
        EXPECT_EQ(m->collisions.right, dir > 0);
        EXPECT_EQ(m->collisions.left, dir < 0);
        EXPECT_TRUE(m->isWall);
        EXPECT_EQ(m->collisions.faceDir, static_cast<int>(dir));
    }
}

TEST_F(Controller2DTest, ShortSideMovesProbeAFixedDistanceAhead) {
    struct Case {
        float move, gap;
        bool stopped;
        float endX;
    };
    const std::vector<Case> cases = {
        // Shorter than the skin: the probe reaches 0.06 beyond the edge and closes the gap.
        {0.01f, 0.05f, true, 0.05f},
        {0.01f, 0.07f, false, 0.01f},
        // Longer than the skin: the ray is only as long as the move.
        {0.02f, 0.05f, false, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "move " << c.move << " gap " << c.gap);
        runtime::Engine::Get().Reset();
        Block({0.5f + c.gap + 0.5f, 0}, {1, 4});
        Controller2D* m = Mover({0, 0});
        Settle();
        m->Move({c.move, 0, 0}, {0, 0});
        EXPECT_EQ(m->collisions.right, c.stopped);
        EXPECT_NEAR(Pos(m).x, c.endX, kTol);
    }
}

TEST_F(Controller2DTest, ClimbsASlopeAlongItsSurface) {
    const float c30 = std::cos(30 * kDeg2Rad), s30 = std::sin(30 * kDeg2Rad);
    // The lowest ray runs a skin above the foot, so it meets the slope a little beyond it.
    const float gap = 0.2f;
    const float toFoot = gap + kSkin / std::tan(30 * kDeg2Rad);
    const Vec2 foot{0.5f + gap, -0.5f};
    Face(foot, foot + Vec2{c30, s30} * 12);
    Controller2D* m = Mover({0, 0});
    Settle();

    const float L = 0.5f;
    m->Move({toFoot + L, 0, 0}, {0, 0});
    EXPECT_NEAR(Pos(m).x, toFoot + c30 * L, kTol) << "full speed up to the foot";
    EXPECT_NEAR(Pos(m).y, s30 * L, kTol);
    EXPECT_TRUE(m->collisions.below);
    EXPECT_TRUE(m->collisions.climbingSlope);
    EXPECT_FALSE(m->collisions.right);

    for (float len : {0.3f, 0.8f}) {
        SCOPED_TRACE(len);
        Vec2 before = Pos(m);
        m->Move({len, 0, 0}, {0, 0});
        EXPECT_NEAR(Pos(m).x - before.x, c30 * len, kTol);
        EXPECT_NEAR(Pos(m).y - before.y, s30 * len, kTol);
        EXPECT_TRUE(m->collisions.below);
        EXPECT_TRUE(m->collisions.climbingSlope);
        EXPECT_NEAR(m->collisions.slopeAngle, 30, 1e-3f);
        EXPECT_FALSE(m->isWall);
    }
}

// Climbing, the box stops at the foot of a steeper slope ahead before it takes it. That check
// looks the way the enemy walks, also for one turned by 180 degrees to face right, whose own
// right axis points to the world's left.
TEST_F(Controller2DTest, SteeperSlopeAheadIsFoundWhicheverWayTheEnemyIsTurned) {
    const Vec2 foot{0.5f, -0.5f};
    const Vec2 bend = foot + Vec2{std::cos(20 * kDeg2Rad), std::sin(20 * kDeg2Rad)} * 0.6f;
    const float step = 0.1f;
    const float fullStep = std::cos(20 * kDeg2Rad) * step;
    std::vector<Vec2> ends;
    for (float yaw : {0.0f, 180.0f}) {
        SCOPED_TRACE(testing::Message() << "yaw " << yaw);
        runtime::Engine::Get().Reset();
        Face(foot, bend);
        Face(bend, bend + Vec2{std::cos(50 * kDeg2Rad), std::sin(50 * kDeg2Rad)} * 4);
        Controller2D* m = Mover({0, 0});
        m->transform().setEulerAngles({0, yaw, 0});
        Settle();
        for (int i = 0; i < 5; ++i) m->Move({step, 0, 0}, {0, 0});
        ASSERT_NEAR(m->collisions.slopeAngle, 20, 1e-3f) << "still below the bend";
        // This step would carry the leading corner past the bend.
        const float x0 = Pos(m).x;
        m->Move({step, 0, 0}, {0, 0});
        EXPECT_NEAR(m->collisions.slopeAngle, 50, 1e-3f);
        EXPECT_TRUE(m->collisions.climbingSlope);
        EXPECT_LT(Pos(m).x - x0, fullStep - 1e-3f) << "stopped at the foot of the steeper slope";
        ends.push_back(Pos(m));
    }
    EXPECT_NEAR(ends[0].x, ends[1].x, kTol);
    EXPECT_NEAR(ends[0].y, ends[1].y, kTol);
}

// The trailing corner follows a slope falling away ahead only while it is within
// tan(angle) x the step above it; short steps and steep slopes sit at both ends of that reach.
TEST_F(Controller2DTest, DescendsASlopeOnlyWhenCloseEnoughToIt) {
    struct Case {
        float deg, maxDescend, step, gapOfReach;
        bool follows;
    };
    const std::vector<Case> cases = {
        {30, 80, 0.05f, 0.9f, true},   {30, 80, 0.05f, 1.1f, false}, {75, 80, 0.05f, 0.95f, true},
        {75, 80, 0.05f, 1.05f, false}, {79, 80, 0.05f, 0.95f, true}, {75, 80, 0.5f, 0.95f, true},
        {75, 80, 0.5f, 1.05f, false},  {85, 89, 0.05f, 0.95f, true}, {85, 80, 0.05f, 0.5f, false},
        {30, 80, 0.0f, 0.0f, false},
    };
    for (float dir : {1.0f, -1.0f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.deg << " deg, step " << c.step << ", gap "
                                            << c.gapOfReach << ", dir " << dir);
            runtime::Engine::Get().Reset();
            // The ramp falls from x = 0 towards `dir` over 10 units.
            const float drop = 10 * std::tan(c.deg * kDeg2Rad);
            GameObject* ramp = GameObject::Create("Ramp");
            ramp->setLayer(kGround);
            ramp->AddComponent<PolygonCollider2D>()->points = {
                {0, 0}, {10 * dir, -drop}, {10 * dir, -drop - 1}, {0, -drop - 1}};
            // Trailing corner (inset by the skin) 1 unit down the ramp, `gap` above it.
            const float cornerX = dir;
            const float surface = -drop / 10;
            const float reach = std::tan(c.deg * kDeg2Rad) * c.step;
            const float gap = c.gapOfReach * reach + kSkin;
            Controller2D* m = Mover({cornerX + dir * (0.5f - kSkin), surface + gap + 0.5f - kSkin});
            m->maxDescendAngle = c.maxDescend;
            Settle();
            const float x0 = Pos(m).x;
            m->Move({c.step * dir, -0.01f, 0}, {0, 0});
            EXPECT_EQ(m->collisions.descendingSlope, c.follows);
            if (!c.follows) continue;
            EXPECT_TRUE(m->collisions.below);
            EXPECT_NEAR(m->collisions.slopeAngle, c.deg, 1e-3f);
            EXPECT_NEAR(Pos(m).x - x0, std::cos(c.deg * kDeg2Rad) * c.step * dir, kTol);
        }
    }
}

TEST_F(Controller2DTest, FacesSteeperThanTheClimbLimitStopTheMove) {
    const Vec2 foot{0.8f, -1.0f};
    auto topAt = [&](float deg) {
        return foot + Vec2{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)} * 3;
    };
    struct Case {
        float deg;
        Vec2 top;
        bool climbs, wall;
    };
    const std::vector<Case> cases = {
        {60, topAt(60), true, false},
        // topAt(85) comes out a hair under 85; this top is the nearest face at exactly 85.
        {85, {1.06146705f, 1.98858404f}, false, false},
        {86, topAt(86), false, true},
        {90, topAt(90), false, true},
        {94, topAt(94), false, true},
        {95, topAt(95), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deg);
        runtime::Engine::Get().Reset();
        Face(foot, c.top);
        Controller2D* m = Mover({0, 0});
        Settle();
        if (c.deg == 85 || c.deg == 95) {
            RaycastHit2D probe = Physics2D::Raycast({0, -0.485f}, {1, 0}, 2, 1 << kGround);
            ASSERT_EQ(Vec2::Angle(probe.normal, Vec2::up()), c.deg) << "fixture face is off";
        }
        m->Move({1, 0, 0}, {0, 0});
        EXPECT_EQ(m->collisions.climbingSlope, c.climbs);
        EXPECT_EQ(m->collisions.right, !c.climbs);
        EXPECT_EQ(m->isWall, c.wall);
        if (!c.climbs) {
            EXPECT_LT(Pos(m).x, 0.8f) << "stopped short of the face";
            EXPECT_NEAR(Pos(m).y, 0, kTol);
        }
    }
}

TEST_F(Controller2DTest, OneWayPlatformIsPassedFromBelowAndCarriesFromAbove) {
    // Top surface at y = 2.1.
    GameObject* platform = Block({0, 2}, {4, 0.2f}, "Through");
    Controller2D* m = Mover({0, 1});
    Settle();

    m->Move({0, 1, 0}, {0, 0});
    m->Move({0, 1, 0}, {0, 0});
    EXPECT_NEAR(Pos(m).y, 3, kTol) << "rose through it";
    EXPECT_FALSE(m->collisions.above);

    m->Move({0, -1, 0}, {0, 0});
    EXPECT_NEAR(Pos(m).y, 2.6f, kTol) << "landed on it";
    EXPECT_TRUE(m->collisions.below);
    EXPECT_EQ(m->collisions.hitBelowObj.get(), platform);

    // Asking down drops through, for a while.
    m->Move({0, -0.1f, 0}, {0, -1});
    EXPECT_NEAR(Pos(m).y, 2.5f, kTol);
    EXPECT_TRUE(m->collisions.fallingThroughPlatform);
    EXPECT_FALSE(m->collisions.below);
    Seconds(0.1);
    EXPECT_TRUE(m->collisions.fallingThroughPlatform);
    Seconds(0.15);
    EXPECT_FALSE(m->collisions.fallingThroughPlatform);
}

// A jump that ends with the feet inside the platform does not stand on it.
TEST_F(Controller2DTest, OneWayPlatformDoesNotCatchABoxInsideIt) {
    Block({0, 2}, {4, 0.2f}, "Through");
    Controller2D* m = Mover({0, 2.5f});
    Settle();
    m->Move({0, -0.3f, 0}, {0, 0});
    EXPECT_NEAR(Pos(m).y, 2.2f, kTol);
    EXPECT_FALSE(m->collisions.below);
}

TEST_F(Controller2DTest, OneWayPlatformHoldsWhileItIsNotAskedToDrop) {
    Block({0, 2}, {4, 0.2f}, "Through");
    Controller2D* m = Mover({0, 2.6f});
    Settle();
    for (Vec2 input : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{0, -0.5f}}) {
        SCOPED_TRACE(testing::Message() << input.x << ", " << input.y);
        m->Move({0, -0.5f, 0}, input);
        EXPECT_NEAR(Pos(m).y, 2.6f, kTol);
        EXPECT_TRUE(m->collisions.below);
        EXPECT_FALSE(m->collisions.fallingThroughPlatform);
    }
}

// Upside down, "below" is the side overhead and one-way platforms open downwards.
TEST_F(Controller2DTest, InverseGravitySwapsSidesAndTheOneWayDirection) {
    struct Case {
        const char* tag;
        float dy;
        float endY;
        bool above, below;
    };
    // The platform spans y = 1.9 to 2.1; the mover starts just under it, or just over it.
    const std::vector<Case> cases = {
        {"Through", 0.5f, 1.4f, false, true},
        {"Through", -0.5f, 2.1f, false, false},
        {"Untagged", -0.5f, 2.6f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " " << c.dy);
        runtime::Engine::Get().Reset();
        Block({0, 2}, {4, 0.2f}, c.tag);
        Controller2D* m = Mover({0, c.dy > 0 ? 1.4f : 2.6f});
        m->inverseGravity = true;
        Settle();
        m->Move({0, c.dy, 0}, {0, 0});
        EXPECT_NEAR(Pos(m).y, c.endY, kTol);
        EXPECT_EQ(m->collisions.above, c.above);
        EXPECT_EQ(m->collisions.below, c.below);
    }
}

TEST_F(Controller2DTest, GroundAheadProbeFollowsFacingOnlyWhenStanding) {
    struct Case {
        float move;
        bool facingRight, grounded;
    };
    const std::vector<Case> cases = {
        {0, true, true},
        {0, false, false},
        {0.01f, false, true},
        {-0.01f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move << (c.facingRight ? " right" : " left"));
        runtime::Engine::Get().Reset();
        // A ledge: ground under the right corner, none under the left one.
        Block({2.7f, -0.5f}, {5, 1});
        Controller2D* m = Mover({0, 0.5f});
        Settle();
        m->Move({c.move, 0, 0}, false, c.facingRight, true);
        EXPECT_EQ(m->collisions.isGrounedAhead, c.grounded);
        EXPECT_EQ(m->isFacingRight, c.facingRight);
    }
}

TEST_F(Controller2DTest, SwitchedOffBoxStillShapesTheRays) {
    Block({2, 0}, {1, 4});
    Controller2D* m = Mover({0, 0}, true);
    Settle();
    auto* box = m->GetComponent<BoxCollider2D>();
    EXPECT_EQ(m->boxcollider.get(), box);
    EXPECT_FALSE(box->enabled());
    m->Move({2, 0, 0}, {0, 0});
    EXPECT_NEAR(Pos(m).x, 1, kTol);
    EXPECT_NEAR(m->horizontalRaySpacing, (1 - 2 * kSkin) / 3, 1e-5f);
}

}  // namespace

}  // namespace vd
