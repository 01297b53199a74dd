// Cannons: no facing test, one shot along the barrel's found angle plus 3 degrees.
#include <cmath>

#include "platform/store.h"
#include "tests/weapons/weapon_fixture.h"
#include "weapons/player_cannon.h"

namespace vd {
namespace {

// Checks that a cannon shoots at what is behind it, turns any requested arrow count or effect into
// one normal shot, and applies its damage increase once. Targeting needs a few frames before
// Shoot, as with the archers.
class CannonTest : public test::WeaponTest {};

TEST_F(CannonTest, ShootsATargetBehindItWithOneNormalShotFromItsFirePoint) {
    Physics2D::setGravity({0, -9.81f});
    GameObject* go = GameObject::Create("Cannon");
    go->transform().setPosition({0, 0, 0});
    GameObject* barrel = GameObject::Create("Barrel", &go->transform());
    GameObject* muzzle = GameObject::Create("FirePoint", &go->transform());
    muzzle->transform().setLocalPosition({0, 0.5f, 0});
    auto* cannon = go->AddComponent<Player_Cannon>();
    cannon->arrow = ArrowTemplate();
    cannon->cannonBody = barrel;
    cannon->firePoint = muzzle;
    // Set to freeze here and asked for freeze and three arrows below, so that a single normal
    // arrow can only be the cannon's own choice.
    cannon->weaponEffect->effectType = WEAPON_EFFECT::FREEZE;
    SmartEnemyGrounded* e = MakeEnemy("[Enemy] E1(Clone)", 1000);
    e->gameObject()->AddComponent<BoxCollider2D>()->isTrigger = true;
    e->transform().setPosition({-9, 0, 0});
    Frames(3);
    ASSERT_TRUE(cannon->target);
    cannon->Shoot(false, {}, ARCHER_FIRE_ARROWS::TRIPLE, ARCHER_ABILITY::FREEZE);
    Frames(2);  // the release, before gravity bends the flight
    const auto arrows = FindObjectsOfType<ArrowProjectile>();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->weaponEffect->effectType, WEAPON_EFFECT::NORMAL);
    const Vec2 v = arrows[0]->rig->velocity();
    const float launched = std::atan2(v.y, v.x) * kRad2Deg;
    const Vec3 right = barrel->transform().right();
    const float barrelAngle = std::atan2(right.y, right.x) * kRad2Deg;
    // Beyond 90 degrees either way, the velocity points to the left.
    EXPECT_GT(std::fabs(launched), 90) << "towards the left";
    // Folds the difference into -180 to 180, as the two angles may lie on either side of the half
    // turn: -179 - 178 - 3 = -360 becomes 0.
    EXPECT_NEAR(std::remainder(launched - barrelAngle - 3.0f, 360.0f), 0, 1e-3f);
    EXPECT_FALSE(cannon->isAvailable);
}

TEST_F(CannonTest, DamageIncreaseTriplesTheBoundsOnce) {
    auto* cannon = GameObject::Create("Cannon")->AddComponent<Player_Cannon>();
    cannon->weaponEffect->normalDamageMin = 5;
    cannon->weaponEffect->normalDamageMax = 7;
    Store::SetInt("isIncreasesCannon", 2);
    // Many frames, so that a repeated increase would show: 5 becomes 15 once and 45 twice.
    Frames(30);
    EXPECT_FLOAT_EQ(cannon->weaponEffect->normalDamageMin, 15);
    EXPECT_FLOAT_EQ(cannon->weaponEffect->normalDamageMax, 21);
}

}  // namespace
}  // namespace vd
