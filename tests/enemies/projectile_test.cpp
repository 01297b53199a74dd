// Enemy shots: flight, the five contact cases, being shot down, and the lifetime.
#include "core/the_fortrest.h"
#include "enemies/simple_projectile.h"
#include "tests/enemies/enemy_fixture.h"

namespace vd {
namespace {

// Each test builds its shots through Shot(), lets frames run and then reads three results: whether
// the shot is still active, which sounds were traced, and how many end effects are showing.
class ProjectileTest : public test::EnemyTest {
  protected:
    static constexpr int kArrowLayer = 13;

    // An active shot of `owner` at `at` flying along -x, pooled like the game's.
    SimpleProjectile* Shot(GameObject* owner, Vec2 at) {
        GameObject* go = GameObject::Create("Shot");
        go->setLayer(kShotLayer);
        go->transform().setPosition(Vec3(at));
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {0.3f, 0.3f};
        box->isTrigger = true;
        auto* s = go->AddComponent<SimpleProjectile>();
        // Layers the shot reacts to. kArrowLayer is not among them, so a test that wants an arrow
        // to count as an obstacle has to add its bit.
        s->LayerCollision.value = (1 << kFortressLayer) | (1 << kGroundLayer) | (1 << kShotLayer);
        s->soundHitEnemy = Clip("shot_end");
        s->soundHitNothing = Clip("shot_nothing");
        s->DestroyEffect = endFX;
        s->Initialize(owner, {-1, 0}, {}, false, 30, 30, 0, {});
        return s;
    }
    std::vector<std::string> Sounds() const { return trace.Strings("sfx", "clip"); }

    void SetUp() override {
        EnemyTest::SetUp();
        endFX = PooledEffect("ShotEnd", 2);
    }

    GameObject* endFX = nullptr;
    // The shots get these as raw owner pointers. The fixture owns them, so they stay valid until
    // the test ends.
    std::unique_ptr<GameObject> shooterA = std::make_unique<GameObject>("ShooterA");
    std::unique_ptr<GameObject> shooterB = std::make_unique<GameObject>("ShooterB");
};

TEST_F(ProjectileTest, ShotFliesStraightAndDamagesTheFortressOnce) {
    GameObject* wall = GameObject::Create("Fortress");
    wall->setLayer(kFortressLayer);
    wall->transform().setPosition({-3, 0, 0});
    wall->AddComponent<BoxCollider2D>()->size = {1, 3};
    auto* fortress = wall->AddComponent<TheFortrest>();
    Frames(1);
    SimpleProjectile* s = Shot(shooterA.get(), {0, 0});
    // 30 frames are half a second: 3 * 0.5 = 1.5 units. The tolerance is a little over one frame's
    // travel of 0.05.
    Frames(30);
    EXPECT_NEAR(s->transform().position().x, -1.5f, 0.06f) << "3 units a second";
    // The wall's near face is at -3 + 0.5 = -2.5 and the shot's half width is 0.15, so they touch
    // at x = -2.35, after about 47 of the 60 frames.
    Frames(30);
    EXPECT_FALSE(s->gameObject()->activeSelf());
    // A second hit from the same contact would leave maxHealth - 60.
    EXPECT_FLOAT_EQ(fortress->currentHealth, fortress->maxHealth - 30);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"shot_end"}) << "hit sound only";
    EXPECT_EQ(ActiveCopies("ShotEnd"), 1);
}

TEST_F(ProjectileTest, ShotEndsOnObstaclesAndWhenShotDownWithBothSounds) {
    for (bool shotDown : {false, true}) {
        SCOPED_TRACE(shotDown ? "shot down" : "wall");
        trace.events.clear();
        SimpleProjectile* s = Shot(shooterA.get(), {0, 0});
        GameObject* wall = nullptr;
        if (shotDown) {
            // No frame runs on this path, so the shot must end inside the call itself.
            s->TakeDamage(1000, {}, {}, nullptr, BODYPART::NONE, nullptr);
        } else {
            wall = GameObject::Create("Rock");
            wall->setLayer(kGroundLayer);
            wall->transform().setPosition({-1, 0, 0});
            wall->AddComponent<BoxCollider2D>();
            // Enough for 1.5 units, which is past the rock's centre at -1.
            Frames(30);
        }
        EXPECT_FALSE(s->gameObject()->activeSelf());
        EXPECT_EQ(Sounds(), (std::vector<std::string>{"shot_nothing", "shot_end"}));
        if (wall) Destroy(wall);
        Frames(1);
    }
}

TEST_F(ProjectileTest, ShotsOfOneOwnerPassEachOtherAndAnotherOwnersShotIsAnObstacle) {
    struct Case {
        bool sameOwner;
        bool bothFlyOn;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.sameOwner ? "same owner" : "other owner");
        SimpleProjectile* a = Shot(shooterA.get(), {0, 0});
        SimpleProjectile* b = Shot(c.sameOwner ? shooterA.get() : shooterB.get(), {-0.5f, 0});
        b->Direction = {1, 0};
        if (!c.sameOwner) {
            // Shots of two enemies share a layer that never meets itself: the other one
            // stands for an arrow, which is a projectile that takes damage as well.
            b->gameObject()->setLayer(kArrowLayer);
            a->LayerCollision.value |= 1 << kArrowLayer;
        }
        // The centres start 0.5 apart and close at 6 units a second, so the shots cross after
        // about 5 frames. After 20 they are well clear of each other.
        Frames(20);
        EXPECT_EQ(a->gameObject()->activeSelf(), c.bothFlyOn);
        EXPECT_EQ(b->gameObject()->activeSelf(), c.bothFlyOn);
        Destroy(a->gameObject());
        Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(ProjectileTest, ShotThatTouchesNothingEndsAfterItsLifetime) {
    SimpleProjectile* s = Shot(shooterA.get(), {0, 30});
    // The lifetime is 3 seconds; the checks at 2.95 and 3.05 bracket it. The height of 30 keeps
    // the shot away from anything it could touch.
    Seconds(2.95);
    EXPECT_TRUE(s->gameObject()->activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(s->gameObject()->activeSelf());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"shot_end"});
    EXPECT_EQ(ActiveCopies("ShotEnd"), 1);
    // Reused from the pool it lives its full time again.
    s->gameObject()->SetActive(true);
    // Read before a frame runs, so the counter must be refilled by the activation and has not yet
    // counted down.
    EXPECT_FLOAT_EQ(s->timeToLiveCounter, 3);
}

}  // namespace
}  // namespace vd
