// The enemy's hit path, direct damage, death with its effects, points and capped coins.
#include "enemies/enemy.h"

#include <climits>

#include "enemies/health_bar_enemy_new.h"
#include "platform/store.h"
#include "tests/enemies/enemy_fixture.h"

namespace vd {
namespace {

using test::EnemyTest;

// The bar shows its fill as the x scale of its inner object, from 0 for empty to 1 for full. The
// enemy must have a bar, or this follows a null pointer.
float BarFill(const Enemy* e) {
    return e->healthBar->healthBar->transform().localScale().x;
}

TEST_F(EnemyTest, HitsLowerHealthShowTheDamageAndFillTheBar) {
    struct Case {
        float damage;
        int healthLeft;
        std::vector<std::string> texts;
        float fill;
        bool dead;
    };
    // Health loses the whole part of the damage while the text keeps the fraction: 49.9 removes 49
    // and leaves 51, and 0.5 removes nothing but still shows. The huge hit counts as INT_MAX, so
    // health ends at 100 - 2147483647 = -2147483547 and the bar stops at 0.
    const Case cases[] = {
        {40, 60, {"40"}, 0.6f, false},
        {0.5f, 100, {"0.5"}, 1.0f, false},
        {49.9f, 51, {"49.9"}, 0.51f, false},
        {0, 100, {}, 1.0f, false},                                 // no text, still a hit
        {100, 0, {"100"}, 0, true},                                // exactly 0 kills
        {3.4e38f, 100 - INT_MAX, {DamageText(3.4e38f)}, 0, true},  // saturates, no overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        texts.shown.clear();
        SmartEnemyGrounded* e = MakeEnemy();
        ASSERT_TRUE(e->healthBar);
        e->TakeDamage(c.damage, {}, {1, 2}, nullptr, BODYPART::BODY, nullptr);
        EXPECT_EQ(e->currentHealth, c.healthLeft);
        EXPECT_EQ(texts.Messages(), c.texts);
        EXPECT_NEAR(BarFill(e), c.fill, 1e-5);
        // A hit of 0 shows no text, so there is no first entry to read.
        if (!texts.shown.empty()) {
            EXPECT_EQ(texts.shown[0].color, kDamageTextColor);
        }
        EXPECT_EQ(e->enemyState == ENEMYSTATE::DEATH, c.dead);
        EXPECT_EQ(e->isDead, c.dead);
        // Checked for the hit of 0 as well: it removes nothing but still records where it struck.
        EXPECT_EQ(e->hitPos, (Vec2{1, 2}));
        // A bar at zero goes away.
        EXPECT_EQ(e->healthBar->gameObject()->activeSelf(), !c.dead);
    }
}

TEST_F(EnemyTest, HitTraceNamesTheEnemyThePartAndTheWholeDamage) {
    SmartEnemyGrounded* e = MakeEnemy();
    // The trace gives whole numbers: 37.9 is cut to 37 and not rounded to 38, which leaves 100 -
    // 37 = 63.
    e->TakeDamage(37.9f, {}, {}, nullptr, BODYPART::HEAD, nullptr);
    const auto hits = trace.Named("hit");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].find("name")->asString(), "[Enemy] E1(Clone)");
    EXPECT_EQ(hits[0].find("part")->asString(), "HEAD");
    EXPECT_EQ(hits[0].find("damage")->asInt(), 37);
    EXPECT_EQ(hits[0].find("health")->asInt(), 63);
}

TEST_F(EnemyTest, DeadOrStoppedEnemiesIgnoreHitsAndDirectDamage) {
    SmartEnemyGrounded* stopped = MakeEnemy();
    stopped->isStopping = true;
    stopped->TakeDamage(40, {}, {}, nullptr, BODYPART::BODY, nullptr);
    EXPECT_EQ(stopped->currentHealth, 100);

    SmartEnemyGrounded* dead = MakeEnemy();
    // Health may go below zero: 100 - 150 = -50. The exact value is compared again below, so even
    // a small change to a dead enemy would show.
    dead->CheckDamagePerFrame(150);
    ASSERT_EQ(dead->enemyState, ENEMYSTATE::DEATH);
    // Read after the kill, which has already paid. The head hit that follows would be worth more
    // points if it counted.
    const int points = gm->Point;
    dead->TakeDamage(40, {}, {}, nullptr, BODYPART::HEAD, nullptr);
    dead->CheckDamagePerFrame(40);
    EXPECT_EQ(dead->currentHealth, -50);
    EXPECT_EQ(gm->Point, points) << "one death, one payment";
}

TEST_F(EnemyTest, KillPaysHeadShotPointsOnlyForAHeadHit) {
    struct Case {
        BODYPART part;
        int points;
    };
    for (const Case c :
         {Case{BODYPART::HEAD, 20}, Case{BODYPART::BODY, 5}, Case{BODYPART::NONE, 5}}) {
        // Set back to 0, so the total is what this one kill pays. A hit of 500 on 100 health kills
        // at once, and a hit on no named part pays the same as one on the body.
        gm->Point = 0;
        MakeEnemy()->TakeDamage(500, {}, {}, nullptr, c.part, nullptr);
        EXPECT_EQ(gm->Point, c.points) << static_cast<int>(c.part);
    }
}

TEST_F(EnemyTest, KillRewardIsCappedPerBattle) {
    struct Case {
        int lessCoin, improve, coin50;
        bool boss;
        int before, after;
    };
    // With the switches off a battle stops at 300 coins. LessCoin lowers that to 25, or to 5
    // together with isGetCoin50. With isImproveGetCoin a boss's 500 is paid in full, past the 300
    // that stops it otherwise.
    const Case cases[] = {
        {0, 0, 0, false, 290, 300},  // reaches the cap
        {0, 0, 0, false, 300, 300},  // nothing beyond it
        {0, 0, 0, true, 290, 300},   // a boss too
        {0, 0, 0, true, 0, 300},     // 500 for a boss, then capped
        {1, 0, 0, false, 24, 25},    // replay: 24 + 2, clamped
        {1, 0, 0, true, 0, 25},     {1, 0, 1, false, 0, 5},
        {0, 1, 1, false, 0, 50},    {0, 1, 0, true, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lessCoin << c.improve << c.coin50 << c.boss << " " << c.before);
        // All three switches are written for each case, zeros included, so nothing stays on from
        // the case before.
        Store::SetInt("LessCoin", c.lessCoin);
        Store::SetInt("isImproveGetCoin", c.improve);
        Store::SetInt("isGetCoin50", c.coin50);
        gm->CoinBattle = c.before;
        // The two enemies differ in nothing but their names, so the name alone decides whether a
        // kill is paid as a boss.
        SmartEnemyGrounded* e = MakeEnemy(c.boss ? "[BOSS] BOSS 3(Clone)" : "[Enemy] E2(Clone)");
        e->CheckDamagePerFrame(1000);
        EXPECT_EQ(gm->CoinBattle, c.after);
    }
}

TEST_F(EnemyTest, DeathWithoutABattleManagerPaysNothingAndDoesNotFail) {
    SmartEnemyGrounded* e = MakeEnemy();
    Destroy(gm->gameObject());
    // Destroy takes effect at the end of a frame. The check below makes sure the manager is really
    // gone, or the test would prove nothing.
    Frames(1);
    ASSERT_FALSE(GameManager::Instance);
    e->CheckDamagePerFrame(500);
    EXPECT_EQ(e->enemyState, ENEMYSTATE::DEATH);
}

TEST_F(EnemyTest, BlowUpExplodesOnlyWhenAHitKills) {
    GameObject* puddle = PooledEffect("Puddle", 8);
    GameObject* piece = PooledEffect("Piece", 4);
    for (bool byHit : {true, false}) {
        SCOPED_TRACE(byHit ? "hit" : "direct damage");
        SmartEnemyGrounded* e = MakeEnemy();
        // Set after the enemy has started, which is early enough because these fields are used
        // when it is hit or dies.
        e->dieBehavior = DIEBEHAVIOR::BLOWUP;
        e->bloodPuddleFX = puddle;
        e->explosionFX = {piece};
        // Both passes draw on the same pools. Hiding the copies from the pass before makes the
        // counts below start at zero.
        for (const auto& root : SceneManager::ActiveScene()->roots())
            if (root->name() == "Puddle(Clone)" || root->name() == "Piece(Clone)")
                root->SetActive(false);
        if (byHit)
            e->TakeDamage(200, {}, {}, nullptr, BODYPART::BODY, nullptr);
        else
            e->CheckDamagePerFrame(200);
        EXPECT_EQ(e->enemyEffect == ENEMYEFFECT::EXPLOSION, byHit);
        // An explosion removes the body at once; a plain death leaves it to its animation.
        EXPECT_EQ(e->gameObject()->activeSelf(), !byHit);
        if (byHit) {
            // One puddle from the hit itself, then 2 to 4 from the explosion.
            EXPECT_GE(ActiveCopies("Puddle"), 3);
            EXPECT_LE(ActiveCopies("Puddle"), 5);
            EXPECT_GE(ActiveCopies("Piece"), 1);
            EXPECT_LE(ActiveCopies("Piece"), 2);
        } else {
            EXPECT_EQ(ActiveCopies("Piece"), 0);
        }
    }
}

TEST_F(EnemyTest, FrozenDeathShowsTheFrozenEffectAtTheLastHit) {
    GameObject* shards = PooledEffect("Shards", 1);
    SmartEnemyGrounded* e = MakeEnemy();
    e->dieFrozenFX = shards;
    // The first hit freezes and leaves 90 health. The second carries no effect and takes 95, so
    // the enemy dies while still frozen by the first.
    auto freeze = std::make_shared<WeaponEffect>();
    freeze->effectType = WEAPON_EFFECT::FREEZE;
    e->TakeDamage(10, {}, {2, 3}, nullptr, BODYPART::BODY, freeze);
    ASSERT_EQ(e->enemyEffect, ENEMYEFFECT::FREEZE);
    EXPECT_EQ(ActiveCopies("Shards"), 0);
    e->TakeDamage(95, {}, {4, -1}, nullptr, BODYPART::BODY, nullptr);
    ASSERT_EQ(ActiveCopies("Shards"), 1);
    for (const auto& root : SceneManager::ActiveScene()->roots())
        if (root->name() == "Shards(Clone)") {
            // The shards must lie at the killing hit and not at {2, 3}, where the freeze struck.
            // The conversion to Vec2 leaves z out of the comparison.
            EXPECT_EQ(Vec2(root->transform().position()), (Vec2{4, -1}));
        }
}

TEST_F(EnemyTest, BurrowUpEntranceWalksAfterItsDelay) {
    GameObject* go = GameObject::Create("[Enemy] E7(Clone)");
    auto* e = go->AddComponent<SmartEnemyGrounded>();
    // Set before the first frame, in which the entrance is chosen; MakeEnemy would be too late.
    // This enemy also has no animator, so the entrance must end by its delay alone.
    e->startBehavior = STARTBEHAVIOR::BURROWUP;
    e->spawnDelay = 0.5f;
    Frames(1);
    EXPECT_EQ(e->enemyState, ENEMYSTATE::SPAWNING);
    // One frame and 0.4 s make about 0.42 s, still short of the 0.5 s delay. Another 0.2 s makes
    // about 0.62 s, which is past it.
    Seconds(0.4);
    EXPECT_EQ(e->enemyState, ENEMYSTATE::SPAWNING);
    Seconds(0.2);
    EXPECT_EQ(e->enemyState, ENEMYSTATE::WALK);
}

TEST_F(EnemyTest, DefeatStopsTheEnemyForTheRestOfTheBattle) {
    SmartEnemyGrounded* e = MakeEnemy();
    // No frame runs before the checks, so GameOver must reach the enemy within the call itself.
    gm->GameOver();
    EXPECT_FALSE(e->isPlaying);
    EXPECT_EQ(e->enemyState, ENEMYSTATE::IDLE);
}

}  // namespace
}  // namespace vd
