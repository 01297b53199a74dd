// The grounded behaviour: facing, the smoothed walk, walls, effects on movement, the hit
// reaction and every death variant.
#include "enemies/smart_enemy_grounded.h"

#include "core/level_enemy_manager.h"
#include "platform/time.h"
#include "tests/enemies/enemy_fixture.h"

namespace vd {
namespace {

class SmartEnemyGroundedTest : public test::EnemyTest {
  protected:
    void SetUp() override {
        EnemyTest::SetUp();
        Ground();
    }
};

// SmoothDamp is called directly, without an enemy, so the ramp can be timed apart from gravity and
// collisions. The speed carried between calls lives in state, which the caller keeps.
TEST_F(SmartEnemyGroundedTest, SpeedReachesNinetyFivePercentOnTheGroundAndInTheAir) {
    struct Case {
        float smoothTime;
        double seconds;
    };
    // The times match a critically damped approach, where (1 + x) * e^-x of the gap is left at x =
    // 2t / smoothTime. 5% is left at x of about 4.74, so t is about 0.237 s for 0.1 and 0.474 s
    // for 0.2.
    for (const Case c : {Case{0.1f, 0.25}, Case{0.2f, 0.48}}) {
        SCOPED_TRACE(c.smoothTime);
        float v = 0, state = 0;
        int frames = 0;
        // The cap of 600 frames turns a speed that never gets there into a failed check instead of
        // an endless loop.
        while (v < 0.95f * 3 && frames < 600) {
            v = SmartEnemyGrounded::SmoothDamp(v, 3, state, c.smoothTime, 1.0f / 60);
            ++frames;
        }
        // Frames are whole, so the measured time may be off by one of them.
        EXPECT_NEAR(frames / 60.0, c.seconds, 1.0 / 60 + 1e-9);
    }
    float state = 10;  // fast enough to pass the target in one step
    EXPECT_FLOAT_EQ(SmartEnemyGrounded::SmoothDamp(2.99f, 3, state, 0.1f, 1.0f / 60), 3)
        << "never past the target";
    // The carried speed has to be dropped together with the overshoot, or the next call would
    // start from 10 again and push away from the target.
    EXPECT_EQ(state, 0);
}

TEST_F(SmartEnemyGroundedTest, PlacedFacingRightAWalkLeftEnemyTurnsAndWalksLeft) {
    SmartEnemyGrounded* e = MakeWalker({5, 0.8f}, true);
    EXPECT_FALSE(e->isFacingRight());
    EXPECT_EQ(e->_direction, (Vec2{-1, 0}));
    Seconds(1);
    // A full second at 3 units a second would be 3 units; the margin of 1 covers the turn and the
    // ramp up to speed.
    EXPECT_LT(e->transform().position().x, 5 - 2);
    EXPECT_TRUE(e->controller->collisions.below);
    EXPECT_NEAR(e->velocity.x, -3, 1e-3);
}

TEST_F(SmartEnemyGroundedTest, FacingFollowsEveryTurnOfTheEnemyOrOfWhatHoldsIt) {
    SmartEnemyGrounded* e = MakeWalker({5, 0.8f});
    GameObject* holder = GameObject::Create("Holder");
    e->transform().SetParent(&holder->transform(), true);
    struct Turn {
        float own, holder;
        bool facingRight;
    };
    // The two turns add up: 180 under 180 is a full circle and faces left again. The last two
    // cases bound the tolerance: 0.2 degrees short of 180 still counts as right, 1 degree short
    // does not.
    for (const Turn t : {Turn{180, 0, true}, Turn{0, 0, false}, Turn{0, 180, true},
                         Turn{180, 180, false}, Turn{179.8f, 0, true}, Turn{179, 0, false}}) {
        SCOPED_TRACE(testing::Message() << t.own << " under " << t.holder);
        e->transform().setLocalEulerAngles({0, t.own, 0});
        holder->transform().setEulerAngles({0, t.holder, 0});
        // Asked without a frame in between, so the answer must come from the present rotation and
        // not from a value stored at the last update.
        EXPECT_EQ(e->isFacingRight(), t.facingRight);
    }
}

TEST_F(SmartEnemyGroundedTest, AWallAheadHoldsTheEnemyUntilItIsGone) {
    GameObject* wall = GameObject::Create("Wall");
    wall->setLayer(kGroundLayer);
    wall->transform().setPosition({2, 1.5f, 0});
    wall->AddComponent<BoxCollider2D>()->size = {1, 3};
    SmartEnemyGrounded* e = MakeWalker({4, 0.8f});
    Seconds(1.5);
    const float x = e->transform().position().x;
    // The wall's near face is at 2 + 0.5 = 2.5, which leaves 0.4 for half the body. The 1.1 units
    // from the start take well under the 1.5 s given.
    EXPECT_NEAR(x, 2.9f, 0.05f) << "stops at the wall's face";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(e->transform().position().x, x);
    // Exactly zero: speed must not build up behind the wall, or the enemy would shoot off once the
    // wall is gone.
    EXPECT_EQ(e->velocity.x, 0);
    Destroy(wall);
    Seconds(0.5);
    EXPECT_LT(e->transform().position().x, x - 0.5f);
}

TEST_F(SmartEnemyGroundedTest, FrozenSlidesToAStopAndShockedStopsAtOnceEvenInTheAir) {
    SmartEnemyGrounded* frozen = MakeWalker({0, 0.8f});
    // Placed at 3 instead of the walking height of 0.8, so that it is falling when the shock
    // comes.
    SmartEnemyGrounded* shocked = MakeWalker({10, 3});
    Seconds(0.5);
    frozen->Freeze(5, nullptr);
    shocked->Shoking(0, nullptr);
    // Both positions are taken after the effects start and before the next frame, so all movement
    // from here on happens under the effect.
    const float x = frozen->transform().position().x;
    const Vec3 air = shocked->transform().position();
    Frames(1);
    // Walking left is negative, so less than -0.5 means that the enemy still moves left one frame
    // after the freeze.
    EXPECT_LT(frozen->velocity.x, -0.5f) << "still sliding";
    EXPECT_EQ(shocked->velocity, Vec3{});
    Seconds(0.5);
    EXPECT_NEAR(frozen->velocity.x, 0, 0.01f);
    EXPECT_LT(frozen->transform().position().x, x - 0.05f);
    EXPECT_EQ(shocked->transform().position(), air) << "no gravity while shocked";
}

TEST_F(SmartEnemyGroundedTest, HitReactionIsSkippedWhilePoisonedExceptForBossSix) {
    struct Case {
        const char* name;
        bool reacts;
    };
    // Both cases get the same poison and the same hit; the object's name is the one thing that
    // differs, and it decides whether the reaction plays.
    for (const Case c : {Case{"[Enemy] E3(Clone)", false}, Case{"[BOSS] BOSS 6(Clone)", true}}) {
        SCOPED_TRACE(c.name);
        SmartEnemyGrounded* e = MakeWalker({0, 0.8f}, false, c.name);
        e->Poison(0, 5, nullptr);
        e->TakeDamage(5, {}, {}, nullptr, BODYPART::BODY, nullptr);
        Frames(1);
        EXPECT_EQ(e->anim->IsInState("Hit"), c.reacts);
        Destroy(e->gameObject());
        Frames(1);
    }
}

TEST_F(SmartEnemyGroundedTest, StunnedEnemiesStandAndIgnoreHitReactions) {
    SmartEnemyGrounded* e = MakeWalker({0, 0.8f});
    // With this behaviour and the force of {4, 4} a hit could throw the enemy up, so the zero
    // checked below is owed to the stun.
    e->hitBehavior = HITBEHAVIOR::CANKNOCKBACK;
    e->Stun(0.5f);
    e->TakeDamage(5, {4, 4}, {}, nullptr, BODYPART::BODY, nullptr);
    EXPECT_EQ(e->velocity.y, 0) << "no knock-back while stunned";
    // MakeWalker's enemy starts with 1000 health: 1000 - 5 = 995.
    EXPECT_EQ(e->currentHealth, 995) << "the damage itself is taken";
    Seconds(0.2);  // slides to a stop
    const float x = e->transform().position().x;
    Seconds(0.2);
    EXPECT_NEAR(e->transform().position().x, x, 0.01f);
    // The stun of 0.5 s ends 0.1 s into this wait. The remaining 0.5 s of walking covers more than
    // the half unit asked for, even with the ramp up to speed.
    Seconds(0.6);
    EXPECT_LT(e->transform().position().x, x - 0.5f);
}

TEST_F(SmartEnemyGroundedTest, EachDeathVariantLeavesAsDesigned) {
    struct Case {
        const char* what;
        DIEBEHAVIOR behavior;
        double goneAfter;  // seconds until the object is inactive; -1: stays
    };
    const Case cases[] = {
        {"normal: the Die clip plus 2 s", DIEBEHAVIOR::NORMAL, 3.0},
        {"destroy: at once", DIEBEHAVIOR::DESTROY, 0},
        {"ragdoll: stays", DIEBEHAVIOR::RAGDOLL, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmartEnemyGrounded* e = MakeWalker({0, 0.8f});
        auto* skeleton = e->gameObject()->AddComponent<SkeletonAnimation>();
        // One bone is enough here. The skeleton is given to all three cases, so that the behaviour
        // alone makes the difference.
        skeleton->skeletonDataAsset = test::SkeletonFrom(R"({"bones": [{"name": "hip"}]})");
        e->skeleton = skeleton;
        e->dieBehavior = c.behavior;
        // 5000 exceeds the 1000 health, so the enemy dies within this call and the next checks
        // need no frame.
        e->CheckDamagePerFrame(5000);
        EXPECT_TRUE(e->anim->GetBool("isDead"));
        if (c.goneAfter == 0) {
            EXPECT_FALSE(e->gameObject()->activeSelf());
        } else if (c.goneAfter > 0) {
            Seconds(c.goneAfter - 0.05);
            EXPECT_TRUE(e->gameObject()->activeSelf());
            Seconds(0.1);
            EXPECT_FALSE(e->gameObject()->activeSelf());
        } else {
            // Longer than the 3 s of the normal death, so a ragdoll removed on that timer would be
            // noticed.
            Seconds(5);
            EXPECT_TRUE(e->gameObject()->activeSelf());
            EXPECT_TRUE(skeleton->isRagdoll());
            EXPECT_FALSE(e->isAliveInBattle());
        }
        Destroy(e->gameObject());
        Frames(1);
    }
}

TEST_F(SmartEnemyGroundedTest, ARagdollOnTheFieldDoesNotHoldBackVictory) {
    auto* spawner = GameObject::Create("Spawner")->AddComponent<LevelEnemyManager>();
    Frames(1);
    SmartEnemyGrounded* e = MakeWalker({0, 0.8f});
    e->dieBehavior = DIEBEHAVIOR::RAGDOLL;
    // Entered by hand, as this enemy was not made by the spawner and would otherwise not be
    // counted.
    spawner->listEnemySpawned.emplace_back(e->gameObject());
    EXPECT_TRUE(spawner->isEnemyAlive());
    e->CheckDamagePerFrame(5000);
    // The body is still active here, so the spawner cannot be going by activity alone when it
    // reports nobody alive.
    EXPECT_TRUE(e->gameObject()->activeInHierarchy());
    EXPECT_FALSE(spawner->isEnemyAlive());
}

}  // namespace
}  // namespace vd
