// The big ball and the fire area: what they hit, what they show, their fuse and pause.
#include "core/sound_manager.h"
#include "platform/store.h"
#include "tests/weapons/weapon_fixture.h"
#include "weapons/big_ball_cannon.h"
#include "weapons/fire_collider.h"

namespace vd {
namespace {

// Runs the ball and the fire area against enemies built in code and reads the results from enemy
// health, shown texts, the sound trace and the count of active effect copies. The ball starts its
// flight when its inactive object is switched on; its hits are then fed straight to the collision
// handler, while the fuse test lets time run over real ground. The fire area gets no direct calls:
// overlapping trigger boxes and stepped frames do the work, and its collider being off is the sign
// of a pause.
class BigBallTest : public test::WeaponTest {
  protected:
    void SetUp() override {
        WeaponTest::SetUp();
        Physics2D::setGravity({0, -9.81f});
        SoundManager::Instance->soundExplosion = Clip("explosion");
        SoundManager::Instance->soundBomb = Clip("bomb");
    }
    // An inactive ball at `at`, as the scene holds it.
    BigBallCannon* Ball(Vec2 at) {
        // The parts and fields are all set before the object goes inactive, so a later
        // SetActive(true) launches a complete ball.
        GameObject* go = GameObject::Create("BigBallCannon");
        go->transform().setPosition(Vec3(at));
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->bodyType = RigidbodyType2D::Kinematic;
        go->AddComponent<CircleCollider2D>()->radius = 0.3f;
        auto* ball = go->AddComponent<BigBallCannon>();
        ball->rig = rb;
        ball->objExplosionEffect = PooledEffect("Boom", 2);
        go->SetActive(false);
        return ball;
    }
    static Collision2D Touching(GameObject* part) {
        // Only the collider is filled in, which is enough to call the handler without a physical
        // contact.
        Collision2D c;
        c.collider = part->GetComponent<Collider2D>();
        return c;
    }
    int Sounds(const std::string& clip) const {
        int n = 0;
        // Each comparison adds 0 or 1. The count goes back to the last clearing of the trace.
        for (const std::string& s : trace.Strings("sfx", "clip")) n += s == clip;
        return n;
    }
};

TEST_F(BigBallTest, HitOnAnEnemyPartShowsTheMultipliedDamageAndReturnsTheBall) {
    struct Case {
        const char* part;
        int factor;  // 0: key missing
        int damage;
        float offset;
    };
    // The base damage is 250: a missing key counts like a factor of 1, and 9 gives 250 * 9 = 2250.
    // Both spellings of the body part must hit.
    const Case cases[] = {{"body", 0, 250, 0.7f}, {"head", 9, 2250, 0.6f}, {"Body", 1, 250, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        if (c.factor)
            Store::SetInt("isIncreasesBigBall", c.factor);
        else
            Store::DeleteKey("isIncreasesBigBall");
        SmartEnemyGrounded* e = EnemyWithPart({3, 0}, c.part, {0.6f, 0.6f}, 5000);
        BigBallCannon* ball = Ball({-5, 2});
        // Effects of earlier cases may still be active, so the check below looks for one more
        // instead of a total.
        const int booms = ActiveCopies("Boom");
        ball->gameObject()->SetActive(true);
        Frames(2);
        EXPECT_GT(ball->rig->velocity().x, 0) << "launched over the field";
        // Drops whatever the launch recorded, so that the counts below belong to the hit alone.
        texts.shown.clear();
        trace.events.clear();
        ball->OnCollisionEnter2D(Touching(e->transform().Find(c.part)->gameObject()));
        EXPECT_EQ(e->currentHealth, 5000 - c.damage);
        ASSERT_EQ(texts.shown.size(), 1u);
        EXPECT_EQ(texts.shown[0].message, std::to_string(c.damage));
        EXPECT_FALSE(ball->gameObject()->activeSelf());
        // The ball must end as Ball() built it, at its starting place, kinematic and inactive, to
        // be launched again.
        EXPECT_EQ(ball->transform().position(), (Vec3{-5, 2, 0}));
        EXPECT_TRUE(ball->rig->isKinematic());
        EXPECT_EQ(Sounds("explosion"), 1);
        EXPECT_EQ(ActiveCopies("Boom"), booms + 1);
        Destroy(e->gameObject());
        Destroy(ball->gameObject());
        Frames(1);
    }
}

TEST_F(BigBallTest, OnTheGroundAloneItBlowsUpASecondAfterLaunchAndHurtsNobody) {
    Ground();
    SmartEnemyGrounded* e = EnemyWithPart({30, 0});
    BigBallCannon* ball = Ball({0, 0.5f});
    ball->gameObject()->SetActive(true);
    // The two waits bracket the fuse: still there at 0.9 s, gone at 1.1 s.
    Seconds(0.9);
    EXPECT_TRUE(ball->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(ball->gameObject()->activeSelf());
    EXPECT_EQ(Sounds("explosion"), 1);
    EXPECT_EQ(ActiveCopies("Boom"), 1);
    EXPECT_EQ(e->currentHealth, 1000);
    EXPECT_EQ(ball->transform().position(), (Vec3{0, 0.5f, 0}));
}

TEST_F(BigBallTest, PartWithoutAnEnemyOrAnotherNameIsIgnored) {
    // This one has an accepted name but no enemy behind it; the rock has a name the ball does not
    // know.
    GameObject* loose = GameObject::Create("body");
    loose->AddComponent<BoxCollider2D>();
    GameObject* rock = GameObject::Create("Rock");
    rock->AddComponent<BoxCollider2D>();
    BigBallCannon* ball = Ball({-5, 2});
    ball->gameObject()->SetActive(true);
    Frames(1);
    trace.events.clear();
    ball->OnCollisionEnter2D(Touching(loose));
    ball->OnCollisionEnter2D(Touching(rock));
    EXPECT_TRUE(ball->gameObject()->activeSelf());
    EXPECT_TRUE(texts.shown.empty());
    EXPECT_EQ(Sounds("explosion"), 0);
}

// Adds the fire area to the weapon fixture, as a 3 by 3 trigger that reaches 1.5 to each side of
// its centre.
class FireTest : public test::WeaponTest {
  protected:
    FireCollider* Fire(Vec2 at) {
        GameObject* go = GameObject::Create("FireArea");
        go->transform().setPosition(Vec3(at));
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {3, 3};
        box->isTrigger = true;
        auto* f = go->AddComponent<FireCollider>();
        f->fireCollider = box;
        f->soundHit = {Clip("burn")};
        return f;
    }
};

TEST_F(FireTest, BodyAndHeadBurnOnceEachThenAgainAfterEachPause) {
    SmartEnemyGrounded* e = EnemyWithPart({0, 0}, "body");
    AddPart(e, "head", {0.4f, 0.4f}, {0, 0.6f});
    // Made after both parts: the first burn starts a pause that switches the collider off, so a
    // part added later could miss it.
    FireCollider* fire = Fire({0, 0});  // both parts enter at once
    Frames(3);
    EXPECT_EQ(e->currentHealth, 800) << "100 for each part";
    ASSERT_EQ(texts.shown.size(), 1u) << "one text, for the body";
    EXPECT_EQ(texts.shown[0].message, "200");
    EXPECT_FALSE(fire->fireCollider->enabled()) << "paused";
    Seconds(0.9);
    EXPECT_EQ(e->currentHealth, 800);
    // At about 1.1 s the pause is over and both parts burn again: 800 - 2 * 100 = 600.
    Seconds(0.2);
    EXPECT_EQ(e->currentHealth, 600) << "burns again while it stays inside";
}

TEST_F(FireTest, PartsWithoutAnEnemyAreIgnoredWithoutAPause) {
    FireCollider* fire = Fire({0, 0});
    GameObject* loose = GameObject::Create("body");
    // On the body part layer, so that the missing enemy is what sets this box apart from a real
    // part.
    loose->setLayer(kBodyPartLayer);
    auto* box = loose->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    Frames(3);
    EXPECT_TRUE(fire->fireCollider->enabled());
    EXPECT_TRUE(texts.shown.empty());
    EXPECT_TRUE(trace.Strings("sfx", "clip").empty());
}

TEST_F(FireTest, BattleEndDuringAPauseLeavesTheZoneOffForGood) {
    FireCollider* fire = Fire({0, 0});
    SmartEnemyGrounded* e = EnemyWithPart({0, 0}, "body", {0.6f, 1.6f}, 100000);
    Frames(3);
    ASSERT_FALSE(fire->fireCollider->enabled());
    // The flag has to be set while the pause runs, which the assertion before it makes sure of.
    Store::SetInt("isGameEnd", 1);
    Seconds(3);
    EXPECT_FALSE(fire->fireCollider->enabled());
    EXPECT_FALSE(fire->isStopCoroutine);
    // A single burn of 100 in over 3 s shows that the zone never came back, though the enemy had
    // health for many more.
    EXPECT_EQ(e->currentHealth, 100000 - 100);
}

}  // namespace
}  // namespace vd
