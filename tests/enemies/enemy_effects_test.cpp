// Status effects and how a new one meets the current one; the battle-wide boosters and
// potions that reach every enemy through the store.
#include "platform/store.h"
#include "tests/enemies/enemy_fixture.h"

namespace vd {
namespace {

using test::EnemyTest;

// Sets just the type and the poison time; the other fields, such as the damage per tick, keep the
// defaults of WeaponEffect, and the health figures in the tests rest on those.
std::shared_ptr<WeaponEffect> Arrow(WEAPON_EFFECT type, float poisonTime = 5) {
    auto w = std::make_shared<WeaponEffect>();
    w->effectType = type;
    w->poisonTime = poisonTime;
    return w;
}

class EnemyEffectsTest : public EnemyTest {
  protected:
    bool Bool(Enemy* e, const char* name) { return e->anim->GetBool(name); }
    // Goes through TakeDamage, so each arrow also costs 1 health besides its effect. Tests that
    // call Poison or Burning directly do not have to count that point.
    void Hit(Enemy* e, WEAPON_EFFECT type, float poisonTime = 5) {
        e->TakeDamage(1, {}, {}, nullptr, BODYPART::BODY, Arrow(type, poisonTime));
    }
};

TEST_F(EnemyEffectsTest, StartingAnEffectOverAnother) {
    enum class Start { Freeze, Burning, Poison, Shoking };
    // Damage is 0 throughout, so no effect can kill the enemy and change the outcome. The two
    // effects start with no frame between them, which leaves the first one fully in force when the
    // second arrives.
    const auto begin = [](Enemy* e, Start s) {
        switch (s) {
            case Start::Freeze:
                e->Freeze(5, nullptr);
                break;
            case Start::Burning:
                e->Burning(0, nullptr);
                break;
            case Start::Poison:
                e->Poison(0, 5, nullptr);
                break;
            case Start::Shoking:
                e->Shoking(0, nullptr);
                break;
        }
    };
    using E = ENEMYEFFECT;
    struct Case {
        Start first, second;
        E result;
    };
    // In these pairs the newer effect wins, with two exceptions, both for poison: over burning it
    // is ignored, and over a freeze it ends the freeze without starting itself, which leaves NONE.
    const Case cases[] = {
        {Start::Burning, Start::Freeze, E::FREEZE},   {Start::Burning, Start::Poison, E::BURNING},
        {Start::Burning, Start::Shoking, E::SHOKING}, {Start::Freeze, Start::Freeze, E::FREEZE},
        {Start::Freeze, Start::Burning, E::BURNING},  {Start::Freeze, Start::Poison, E::NONE},
        {Start::Freeze, Start::Shoking, E::SHOKING},  {Start::Shoking, Start::Freeze, E::FREEZE},
        {Start::Shoking, Start::Burning, E::BURNING}, {Start::Shoking, Start::Poison, E::POISON},
        {Start::Poison, Start::Freeze, E::FREEZE},    {Start::Poison, Start::Poison, E::POISON},
        {Start::Poison, Start::Burning, E::BURNING},  {Start::Poison, Start::Shoking, E::SHOKING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.first) << " then " << static_cast<int>(c.second));
        SmartEnemyGrounded* e = MakeEnemy();
        begin(e, c.first);
        begin(e, c.second);
        EXPECT_EQ(e->enemyEffect, c.result);
    }
}

TEST_F(EnemyEffectsTest, AnImmuneEnemyKeepsOnlyTheClearingStep) {
    SmartEnemyGrounded* e = MakeEnemy();
    e->canBeFreeze = false;
    e->Burning(0, nullptr);
    // Freeze ends the burning before it looks at the immunity. The enemy therefore ends up with no
    // effect at all, rather than still burning.
    e->Freeze(5, nullptr);
    EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::NONE);
}

TEST_F(EnemyEffectsTest, FreezeOnAPoisonedEnemyLetsThePoisonTickAndKeepsItsSlowness) {
    SmartEnemyGrounded* e = MakeEnemy("[Enemy] E1(Clone)", 1000);
    Hit(e, WEAPON_EFFECT::POISON, 3);
    EXPECT_FLOAT_EQ(e->multipleSpeed, 0.7f);
    Hit(e, WEAPON_EFFECT::FREEZE);
    EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::FREEZE);
    EXPECT_FALSE(Bool(e, "isPoisoning"));
    EXPECT_TRUE(Bool(e, "isFreezing"));
    // Read after both arrows have landed, so that their own damage stays out of the figure. The
    // 1.05 s that follow have room for exactly one tick, a second after the poison began.
    const int before = e->currentHealth;
    Seconds(1.05);
    // 80 nominal at 10 % resistance: a whole number between 64 and 72 per tick.
    EXPECT_GE(before - e->currentHealth, 64);
    EXPECT_LE(before - e->currentHealth, 72);
    // Now about 3.55 s have passed and the 3 s poison is over. Its end would normally restore the
    // speed to 1, but it does not do so while a freeze is the current effect.
    Seconds(2.5);
    EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::FREEZE) << "PoisonEnd finds a freeze and leaves it";
    EXPECT_FLOAT_EQ(e->multipleSpeed, 0.7f);
}

TEST_F(EnemyEffectsTest, PoisonCasesThatDealNoTicks) {
    struct Case {
        const char* what;
        bool frozenFirst;
        float poisonTime;
        ENEMYEFFECT after;
        float speed;
    };
    const Case cases[] = {
        {"poison on a frozen enemy only thaws it", true, 5, ENEMYEFFECT::NONE, 1},
        {"0.9 s truncate to no tick", false, 0.9f, ENEMYEFFECT::NONE, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmartEnemyGrounded* e = MakeEnemy("[Enemy] E1(Clone)", 1000);
        if (c.frozenFirst) Hit(e, WEAPON_EFFECT::FREEZE);
        Hit(e, WEAPON_EFFECT::POISON, c.poisonTime);
        EXPECT_EQ(e->enemyEffect, c.after);
        EXPECT_FALSE(Bool(e, "isFreezing"));
        // Long enough for several ticks to show if any had been started. The frozen enemy took two
        // arrows, 1000 - 2 = 998, and the other took one, 999.
        Seconds(3);
        EXPECT_EQ(e->currentHealth, c.frozenFirst ? 998 : 999) << "only the arrows' own damage";
        EXPECT_FLOAT_EQ(e->multipleSpeed, c.speed);
    }
}

TEST_F(EnemyEffectsTest, ASecondPoisonChangesNothing) {
    SmartEnemyGrounded* e = MakeEnemy("[Enemy] E1(Clone)", 1000);
    e->Poison(80, 2, nullptr);
    // Stronger and longer than the first, so a change to either the damage or the duration would
    // show in the checks below.
    e->Poison(500, 10, nullptr);
    EXPECT_FLOAT_EQ(e->damagePoisonPerSecond, 80);
    Seconds(2.1);
    EXPECT_EQ(e->enemyEffect, ENEMYEFFECT::NONE) << "the first poison's two seconds";
    // Two ticks of 64 to 72 each give 128 to 144. A single tick of the second poison would go far
    // beyond that.
    EXPECT_GE(1000 - e->currentHealth, 128);
    EXPECT_LE(1000 - e->currentHealth, 144);
    // The effect is reported on once and off once, so the second poison must not announce a start
    // of its own.
    EXPECT_EQ(trace.Strings("effect", "on"), (std::vector<std::string>{"true", "false"}));
}

TEST_F(EnemyEffectsTest, BurningAndShockDamageEveryFrame) {
    SmartEnemyGrounded* burning = MakeEnemy("[Enemy] E1(Clone)", 1000);
    SmartEnemyGrounded* shocked = MakeEnemy("[Enemy] E2(Clone)", 1000);
    // The damage per frame is cut to a whole number: 2.9 becomes 2, and ten frames take 20 from
    // 1000. The shock's 0.5 becomes 0.
    burning->Burning(2.9f, nullptr);
    shocked->Shoking(0.5f, nullptr);  // below 1: nothing per frame
    Frames(10);
    EXPECT_EQ(burning->currentHealth, 980);
    EXPECT_EQ(shocked->currentHealth, 1000);
    Seconds(1.0);
    EXPECT_EQ(burning->enemyEffect, ENEMYEFFECT::NONE);
    Seconds(1.2);
    EXPECT_EQ(shocked->enemyEffect, ENEMYEFFECT::NONE) << "timeShocking 2";
}

TEST_F(EnemyEffectsTest, DeathWhileBurningRemovesTheBodyWhenTheBurningSecondEnds) {
    SmartEnemyGrounded* e = MakeEnemy("[Enemy] E1(Clone)", 50);
    e->Burning(1, nullptr);
    // Kills the enemy with 60 damage against 50 health while the burning has barely begun. The
    // body stays until the burning's one second is over: still there at 0.9 s, gone by 1.1 s.
    e->CheckDamagePerFrame(60);
    ASSERT_TRUE(e->isDead);
    Seconds(0.9);
    EXPECT_TRUE(e->gameObject()->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(e->gameObject()->activeSelf());
}

TEST_F(EnemyEffectsTest, SlowBoosterStopsEveryEnemyButMarksOnlyThoseNotAttacking) {
    SmartEnemyGrounded* walking = MakeEnemy("[Enemy] E1(Clone)");
    SmartEnemyGrounded* attacking = MakeEnemy("[Enemy] E2(Clone)");
    // Set by hand, so that the enemies differ only in state. The booster stops both, but the "hit"
    // animation flag must not be raised on one that is in the middle of an attack.
    attacking->enemyState = ENEMYSTATE::ATTACK;
    Store::SetInt("isSlowBoosterEnabled", 1);
    Frames(1);
    for (SmartEnemyGrounded* e : {walking, attacking}) {
        EXPECT_FLOAT_EQ(e->multipleSpeed, 0);
        EXPECT_TRUE(e->isBackSpeed);
    }
    EXPECT_TRUE(Bool(walking, "hit"));
    EXPECT_FALSE(Bool(attacking, "hit"));
    Store::SetInt("isSlowBoosterEnabled", 0);
    Frames(1);
    EXPECT_FLOAT_EQ(walking->multipleSpeed, 1);
    EXPECT_FALSE(Bool(walking, "hit"));
}

TEST_F(EnemyEffectsTest, DamageBoosterStrikesEachEnemyOncePerActivation) {
    Store::SetInt("isIncreasesDamage", 7);
    SmartEnemyGrounded* a = MakeEnemy("[Enemy] E1(Clone)", 10000);
    SmartEnemyGrounded* b = MakeEnemy("[Enemy] E2(Clone)", 10000);
    Store::SetInt("isDamageBoosterEnabled", 1);
    // The booster stays on for five frames but strikes once: 7 stands for 7000 damage, and 10000 -
    // 7000 = 3000. The single text for each enemy confirms it.
    Frames(5);
    EXPECT_EQ(a->currentHealth, 3000);
    EXPECT_EQ(b->currentHealth, 3000);
    EXPECT_EQ(texts.Messages(), (std::vector<std::string>{"7000", "7000"}));
    Store::SetInt("isDamageBoosterEnabled", 0);
    // The enemies need a frame in which they see the booster off; without it the next activation
    // would look like the old one still running. The second strike gives 3000 - 7000 = -4000, so
    // health is not held at zero.
    Frames(1);
    Store::SetInt("isDamageBoosterEnabled", 1);
    Frames(1);
    EXPECT_EQ(a->currentHealth, -4000);
}

TEST_F(EnemyEffectsTest, EachPotionStrikesOneLivingEnemy) {
    struct Case {
        int enemies;
        int struck;  // enemies hit by two potions bought in successive frames
    };
    for (const Case c : {Case{2, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.enemies);
        std::vector<SmartEnemyGrounded*> list;
        for (int i = 0; i < c.enemies; ++i) list.push_back(MakeEnemy("[Enemy] E1(Clone)", 200000));
        Store::SetInt("isPotionDamage", 1);
        Frames(1);
        // The enemy that takes the potion writes the 0 back, which keeps the others from taking it
        // too. The fallback of 9 tells a stored 0 from a missing key.
        EXPECT_EQ(Store::GetInt("isPotionDamage", 9), 0);
        Store::SetInt("isPotionDamage", 1);
        Frames(1);
        // Which enemy takes which potion is left open, so the losses are summed. Each potion is
        // worth 25000 and two make 50000; if each struck both enemies, the sum would be 100000.
        int total = 0;
        for (SmartEnemyGrounded* e : list) total += 200000 - e->currentHealth;
        EXPECT_EQ(total, 50000);
        if (c.enemies == 1) {
            EXPECT_EQ(list[0]->currentHealth, 150000);
        }
        // The engine is not reset between the cases, so enemies left over could take the next
        // case's potions and spoil its sum. The extra frame lets the removal take effect.
        for (SmartEnemyGrounded* e : list) Destroy(e->gameObject());
        Frames(1);
    }
}

}  // namespace
}  // namespace vd
