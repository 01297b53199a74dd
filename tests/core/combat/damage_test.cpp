/*
 * Checks how fractional weapon damage becomes whole health points, how it is taken from health at
 * the limits of int, and which effect type a hit has when no effect record is given.
 */
#include "core/combat/damage.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "core/combat/weapon_effect.h"
#include "tests/support/game_fixture.h"

namespace vd {

namespace {

using DamageTest = test::GameTest;

// Converting a float outside int's range is undefined behaviour in C++, so such values must be
// caught before the cast. They stop at the nearest limit, and NaN counts as no damage.
TEST_F(DamageTest, FloatDamageTruncatesTowardZeroAndSaturates) {
    struct Case {
        float damage;
        int points;
    };
    const std::vector<Case> cases = {
        {49.9f, 49},
        {-0.5f, 0},
        {0.0f, 0},
        {-49.9f, -49},
        {2147483520.0f, 2147483520},  // largest float below 2^31 still converts exactly
        {2147483648.0f, INT_MAX},
        {FLT_MAX, INT_MAX},
        {INFINITY, INT_MAX},
        {-2147483648.0f, INT_MIN},
        {-FLT_MAX, INT_MIN},
        {-INFINITY, INT_MIN},
        {NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        EXPECT_EQ(DamageToInt(c.damage), c.points);
    }
}

TEST_F(DamageTest, SubtractingNeverOverflowsHealth) {
    struct Case {
        int health;
        float damage;
        // Damage is truncated before it is subtracted: 100 - 49 leaves 51, where 100 - 49.9 cut
        // afterwards would leave 50. The difference saturates as well: -5 - INT_MAX lies below
        // INT_MIN and stops there.
        int left;
    };
    const std::vector<Case> cases = {
        {100, 49.9f, 51},       {100, 0.0f, 100},       {1000, FLT_MAX, 1000 - INT_MAX},
        {-5, FLT_MAX, INT_MIN}, {5, -FLT_MAX, INT_MAX}, {INT_MIN, 1.0f, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.health << " - " << c.damage);
        EXPECT_EQ(SubtractDamage(c.health, c.damage), c.left);
    }
}

TEST_F(DamageTest, AnAbsentWeaponEffectIsANormalHit) {
    EXPECT_EQ(EffectTypeOf(nullptr), WEAPON_EFFECT::NORMAL);
    // A new record carries the same type as no record, so callers need not tell the two apart.
    EXPECT_EQ(EffectTypeOf(std::make_shared<WeaponEffect>()), WEAPON_EFFECT::NORMAL);
    auto freeze = std::make_shared<WeaponEffect>();
    freeze->effectType = WEAPON_EFFECT::FREEZE;
    EXPECT_EQ(EffectTypeOf(freeze), WEAPON_EFFECT::FREEZE);
}

}  // namespace

}  // namespace vd
