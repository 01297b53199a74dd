// Archers: targeting, the shot over its aiming frames, the arrows of one shot, the shared
// weapon effect, the damage increases, the facing test and the reload.
#include <cmath>

#include "platform/store.h"
#include "platform/time.h"
#include "tests/weapons/weapon_fixture.h"
#include "weapons/player_archer.h"

namespace vd {
namespace {

// Places archers, enemies and an arrow template in an empty field and checks who is targeted,
// which shots are accepted and how the arrows leave. An archer needs a few frames to find a
// target; Shoot then accepts or declines at once, and the arrows appear some frames later, so the
// tests step frames between these stages. Expected angles come from running the same launch search
// with the archer's own settings. Arrows share the archer's weapon effect object, which ties later
// shots to arrows already in the air.
class ArcherTest : public test::WeaponTest {
  protected:
    void SetUp() override {
        WeaponTest::SetUp();
        // The launch search needs a downward pull; without one the archer does not shoot.
        Physics2D::setGravity({0, -9.81f});
    }
    Player_Archer* Archer(Vec2 at, bool facingRight = true) {
        GameObject* go = GameObject::Create("Archer");
        go->transform().setPosition(Vec3(at));
        // An unturned archer faces left; half a turn about y makes it face right.
        if (facingRight) go->transform().setEulerAngles({0, 180, 0});
        auto* a = go->AddComponent<Player_Archer>();
        a->arrow = ArrowTemplate();
        Frames(1);
        return a;
    }
    // A ground enemy the scan sees: a collider on its own object.
    SmartEnemyGrounded* Target(Vec2 at) {
        SmartEnemyGrounded* e = MakeEnemy("[Enemy] E1(Clone)", 1000);
        e->transform().setPosition(Vec3(at));
        e->gameObject()->setLayer(kEnemyLayer);
        e->gameObject()->AddComponent<BoxCollider2D>()->isTrigger = true;
        // Gives the archers' scan time to notice the new enemy.
        Frames(3);
        return e;
    }
    // Finds the fired copies only: the template is made outside the scene and is not among them.
    static std::vector<ArrowProjectile*> Arrows() { return FindObjectsOfType<ArrowProjectile>(); }
    static float LaunchAngle(const ArrowProjectile* a) {
        // The velocity turns as gravity acts, so this is the launch angle only when read right
        // after the release.
        const Vec2 v = a->rig->velocity();
        return std::atan2(v.y, v.x) * kRad2Deg;
    }
    // The angle the search picks from the archer's position (no skeleton: arrows leave there).
    static float SearchedAngle(const Player_Archer* a, Vec2 aim) {
        // Every input is the archer's or the engine's own value, so the result can be compared
        // with a real shot from the same place.
        AimingSearch s;
        s.from = Vec2(a->transform().position());
        s.aim = aim;
        s.force = a->force;
        s.fixedStep = Time::fixedDeltaTime();
        s.stepCheck = a->stepCheck;
        s.stepAngle = a->stepAngle;
        s.gravityY = Physics2D::gravity().y;
        s.gravityScale = a->gravityScale;
        s.targetRight = aim.x > s.from.x;
        return SearchLaunchAngle(s).angle;
    }
};

TEST_F(ArcherTest, ShotsAtTheArchersHeightLeaveAtTheFoundAngleInOrderPerCount) {
    struct Case {
        ARCHER_FIRE_ARROWS count;
        std::vector<float> offsets;  // in creation order
    };
    // The last arrow leaves 1.5 degrees above the found angle and each one before it 1.5 higher.
    // With 20 degrees found, a triple leaves at 24.5, 23 and 21.5.
    const Case cases[] = {
        {ARCHER_FIRE_ARROWS::ONE, {1.5f}},
        {ARCHER_FIRE_ARROWS::DOUBLE, {3.0f, 1.5f}},
        {ARCHER_FIRE_ARROWS::TRIPLE, {4.5f, 3.0f, 1.5f}},
    };
    Player_Archer* archer = Archer({0, 0});
    Target({12, 0});
    const float found = SearchedAngle(archer, {12, 0});
    EXPECT_GT(found, 1) << "the direct line undershoots; the search raised it";
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.count));
        // Arrows of the case before would spoil the count, and the wait of 1 s outlasts the 0.6 s
        // the archer stays busy.
        for (ArrowProjectile* a : Arrows()) Destroy(a->gameObject());
        Seconds(1);
        ASSERT_TRUE(archer->isAvailable);
        archer->Shoot(false, {}, c.count, ARCHER_ABILITY::NONE);
        Frames(2);
        const auto arrows = Arrows();
        ASSERT_EQ(arrows.size(), c.offsets.size());
        for (size_t i = 0; i < arrows.size(); ++i) {
            EXPECT_NEAR(LaunchAngle(arrows[i]), found + c.offsets[i], 1e-3f) << i;
            // Compares pointers: the arrows must hold the archer's own effect, not an equal copy.
            EXPECT_EQ(arrows[i]->weaponEffect, archer->weaponEffect);
            EXPECT_FLOAT_EQ(arrows[i]->rig->gravityScale, 3.5f);
        }
    }
}

TEST_F(ArcherTest, ArcherBusyFromAcceptingUntilReloadedAndOneShotPerRequest) {
    Player_Archer* archer = Archer({0, 0});
    Target({10, 0});
    archer->Shoot(false, {}, ARCHER_FIRE_ARROWS::ONE, ARCHER_ABILITY::NONE);
    EXPECT_FALSE(archer->isAvailable) << "busy from the request on";
    // Made while the archer is busy, this request is dropped and not queued, so one arrow is all
    // that appears.
    archer->Shoot(false, {}, ARCHER_FIRE_ARROWS::ONE, ARCHER_ABILITY::NONE);
    Frames(3);
    EXPECT_EQ(Arrows().size(), 1u);
    // About 0.55 s after the request, just short of the 0.6 s; the next wait goes past it.
    Seconds(0.5);
    EXPECT_FALSE(archer->isAvailable);
    Seconds(0.2);
    EXPECT_TRUE(archer->isAvailable) << "0.5 s reload plus 0.1 s";
}

TEST_F(ArcherTest, SharedEffectChangesArrowsInFlight) {
    Player_Archer* archer = Archer({0, 0});
    Target({14, 0});
    archer->Shoot(false, {}, ARCHER_FIRE_ARROWS::ONE, ARCHER_ABILITY::NONE);
    Frames(3);
    ASSERT_EQ(Arrows().size(), 1u);
    ArrowProjectile* first = Arrows()[0];
    EXPECT_EQ(first->weaponEffect->effectType, WEAPON_EFFECT::NORMAL);
    // Long enough for the reload, or the second shot would be declined, yet short enough for the
    // first arrow to be still flying on its way to x = 14.
    Seconds(0.7);
    ASSERT_FALSE(first->isHit);
    archer->Shoot(false, {}, ARCHER_FIRE_ARROWS::ONE, ARCHER_ABILITY::POSION);
    Frames(3);
    // The second shot wrote its poison into the shared effect, so the first arrow changed with it.
    EXPECT_EQ(first->weaponEffect->effectType, WEAPON_EFFECT::POISON);
}

TEST_F(ArcherTest, DamageIncreasesApplyOnce) {
    Player_Archer* archer = Archer({0, 0});
    archer->weaponEffect->normalDamageMin = 10;
    archer->weaponEffect->normalDamageMax = 20;
    archer->weaponEffect->poisonDamagePerSec = 8;
    // Set after the archer has started, so the keys are picked up while it runs.
    Store::SetInt("isIncreasesArcher", 3);
    Store::SetInt("isIncreasesPoison", 2);
    Seconds(2);
    // Tripled once, 10 becomes 30; a second round in these 2 s would make it 90. Poison damage
    // grows tenfold, from 8 to 80, with 2 stored.
    EXPECT_FLOAT_EQ(archer->weaponEffect->normalDamageMin, 30);
    EXPECT_FLOAT_EQ(archer->weaponEffect->normalDamageMax, 60);
    EXPECT_FLOAT_EQ(archer->weaponEffect->poisonDamagePerSec, 80);
}

TEST_F(ArcherTest, FacingTestRefusesPointsBehind) {
    struct Case {
        bool facingRight;
        float aimX;
        bool onlyInFront;
        bool shoots;
    };
    // A point behind the archer is refused only when onlyShootTargetInFront is set; the last two
    // rows aim behind with it off and do shoot.
    const Case cases[] = {
        {true, 10, true, true},   {true, -10, true, false}, {false, -10, true, true},
        {false, 10, true, false}, {true, -10, false, true}, {false, 10, false, true},
    };
    // Only there to give each archer a target; the shots go to the point passed to Shoot.
    Target({5, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facingRight << " " << c.aimX << " " << c.onlyInFront);
        for (ArrowProjectile* a : Arrows()) Destroy(a->gameObject());
        Player_Archer* archer = Archer({0, 0}, c.facingRight);
        archer->onlyShootTargetInFront = c.onlyInFront;
        Frames(2);
        ASSERT_TRUE(archer->target);
        archer->Shoot(true, {c.aimX, 0}, ARCHER_FIRE_ARROWS::ONE, ARCHER_ABILITY::NONE);
        Frames(3);
        EXPECT_EQ(Arrows().size(), c.shoots ? 1u : 0u);
        // A refused shot must not cost a reload.
        EXPECT_EQ(archer->isAvailable, !c.shoots);
        Destroy(archer->gameObject());
        Frames(1);
    }
}

TEST_F(ArcherTest, TargetsTheNearestGroundEnemyInXWithinRange) {
    Player_Archer* archer = Archer({0, 0});
    Target({150, 0});                                 // beyond the radius of 100
    GameObject* decoy = GameObject::Create("Decoy");  // a collider without the enemy
    decoy->transform().setPosition({2, 0, 0});
    decoy->AddComponent<BoxCollider2D>();
    Frames(3);
    EXPECT_FALSE(archer->target);
    archer->Shoot(false, {}, ARCHER_FIRE_ARROWS::ONE, ARCHER_ABILITY::NONE);
    EXPECT_TRUE(archer->isAvailable) << "no target: declined";
    // Target() steps frames, so the archer already tracks this enemy when the nearer one appears.
    SmartEnemyGrounded* far = Target({9, 0});
    SmartEnemyGrounded* near = Target({6, 5});
    Frames(2);
    // The first one found is tracked until it dies; then the nearest again.
    EXPECT_EQ(archer->target.get(), far);
    // No health left is enough to lose the target, even though the object is still in the scene.
    far->currentHealth = 0;
    Frames(3);
    EXPECT_EQ(archer->target.get(), near);
    EXPECT_EQ(archer->autoShootPoint, Vec2(6, 5));
}

TEST_F(ArcherTest, NoShotWithoutADownwardPull) {
    Player_Archer* archer = Archer({0, 0});
    Target({10, 0});
    // Taken away only after a target is in range, so that the missing pull is the one reason not
    // to shoot.
    Physics2D::setGravity({0, 0});
    archer->Shoot(false, {}, ARCHER_FIRE_ARROWS::ONE, ARCHER_ABILITY::NONE);
    Frames(3);
    EXPECT_TRUE(Arrows().empty());
    EXPECT_TRUE(archer->isAvailable);
}

}  // namespace
}  // namespace vd
