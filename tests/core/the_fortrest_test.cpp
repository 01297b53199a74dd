/*
 * Checks the fortress: its starting health with wall upgrades, the shake after a hit, lethal
 * damage, and the shield flag. Battle starts a GameManager and then a fortress, and Hit sends
 * damage straight to TakeDamage. Health changes are read from the fortress and from the pairs of
 * current and maximum health that the HUD recorder collects. Shake tests count frames at 60 per
 * second and measure the distance from the resting place.
 */
#include "core/the_fortrest.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/global_value.h"
#include "platform/store.h"
#include "tests/core/battle_hud_link_recorder.h"
#include "tests/support/game_fixture.h"

namespace vd {

namespace {

using Pair = test::BattleHudLinkRecorder::Pair;
// Away from the origin, so a shake that forgot to add the starting position would show up.
const Vec2 kRest{3, 1};

class TheFortrestTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Both static pointers are cleared before and after each test, so no test sees a fortress
        // or manager left by another.
        TheFortrest::Instance = nullptr;
        GameManager::Instance = nullptr;
    }
    void TearDown() override {
        TheFortrest::Instance = nullptr;
        GameManager::Instance = nullptr;
        GameTest::TearDown();
    }

    // A started fortress at kRest that shakes along both axes, in a battle being played.
    TheFortrest* Battle() {
        GameObject::Create("GameManager")->AddComponent<GameManager>()->StartGame();
        GameObject* go = GameObject::Create("Fortress");
        go->transform().setPosition(Vec3(kRest));
        auto* f = go->AddComponent<TheFortrest>();
        f->shakeX = f->shakeY = true;
        Frames(1);
        // Starting up already reports the full health once; clearing it leaves only the reports
        // caused by hits.
        hud.health.clear();
        return f;
    }
    static void Hit(TheFortrest* f, float damage) {
        f->TakeDamage(damage, {}, {}, nullptr, BODYPART::NONE, nullptr);
    }
    static Vec3 Pos(TheFortrest* f) { return f->transform().position(); }
    // Largest distance from rest over the next `n` frames.
    static float MaxOffset(TheFortrest* f, int n) {
        float most = 0;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            most = std::fmax(most, Vec2::Distance(Vec2(Pos(f)), kRest));
        }
        return most;
    }

    test::BattleHudLinkRecorder hud;
};

// Health is 1000 raised by the stored share: 0.2 gives 1000 + 200 = 1200, with the 200 kept in
// extraHealth. The start sends exactly one report, with current and maximum equal.
TEST_F(TheFortrestTest, StartsAtBaseHealthRaisedByTheWallUpgrades) {
    struct Case {
        float strongWallExtra;
        float maxHealth;
    };
    // 1.0 is five wall upgrades.
    for (Case c : {Case{0, 1000}, Case{0.2f, 1200}, Case{1.0f, 2000}}) {
        SCOPED_TRACE("StrongWallExtra " + std::to_string(c.strongWallExtra));
        runtime::Engine::Get().Reset();
        GlobalValue::StrongWallExtra(c.strongWallExtra);
        auto* f = GameObject::Create("Fortress")->AddComponent<TheFortrest>();
        // The recorder outlives the engine reset, so the report of the previous case has to be
        // removed.
        hud.health.clear();
        Frames(1);
        EXPECT_FLOAT_EQ(f->maxHealth, c.maxHealth);
        EXPECT_FLOAT_EQ(f->currentHealth, c.maxHealth);
        EXPECT_FLOAT_EQ(f->extraHealth, c.maxHealth - 1000);
        EXPECT_EQ(hud.health, (std::vector<Pair>{{c.maxHealth, c.maxHealth}}));
        EXPECT_EQ(TheFortrest::Instance.get(), f);
    }
}

TEST_F(TheFortrestTest, HitShakesForItsTimeThenRestsExactly) {
    TheFortrest* f = Battle();
    EXPECT_EQ(f->startingPos, kRest);
    Hit(f, 250);
    EXPECT_FLOAT_EQ(f->currentHealth, 750);
    EXPECT_EQ(hud.health, (std::vector<Pair>{{750, 1000}}));
    // 0.3 s is 18 frames; the shake is still on near its end, and off one frame after.
    EXPECT_GT(MaxOffset(f, 6), 0.1f);
    // These two calls cover 16 of the 18 shaking frames. The three frames that follow reach frame
    // 19, where the position must equal the resting place exactly and not just come close.
    EXPECT_GT(MaxOffset(f, 10), 0.1f);
    Vec3 p = Pos(f);
    EXPECT_FLOAT_EQ(p.x - kRest.x, p.y - kRest.y) << "one sine for both axes";
    Frames(3);
    EXPECT_EQ(Pos(f), Vec3(kRest));
    EXPECT_EQ(MaxOffset(f, 30), 0.0f);
    EXPECT_EQ(GameManager::Instance->State, GameState::Playing);
}

// Counted from the second hit, the checks fall at 13, 17 and 19 frames. The first of these is
// already frame 19 of the first shake, so movement after it can only come from a restarted one.
TEST_F(TheFortrestTest, SecondHitRestartsTheShake) {
    TheFortrest* f = Battle();
    Hit(f, 100);
    Frames(6);
    Hit(f, 100);
    EXPECT_FLOAT_EQ(f->currentHealth, 800);
    // Past the end of the first shake (frame 18 of it) but inside the second.
    Frames(13);
    EXPECT_GT(MaxOffset(f, 4), 0.1f);
    Frames(2);
    EXPECT_EQ(Pos(f), Vec3(kRest)) << "0.3 s after the second hit";
}

// Health is not clamped at zero: 1200 damage on 1000 leaves -200, and another hit of 10 leaves
// -210. The second hit still reports to the HUD and ends the game again.
TEST_F(TheFortrestTest, LethalHitsLeaveTheirHealthAndEachCallsGameOver) {
    struct Case {
        float damage;
        float left;
    };
    for (Case c : {Case{1000, 0}, Case{1200, -200}}) {
        SCOPED_TRACE("damage " + std::to_string(c.damage));
        runtime::Engine::Get().Reset();
        TheFortrest* f = Battle();
        Hit(f, c.damage);
        EXPECT_FLOAT_EQ(f->currentHealth, c.left);
        EXPECT_EQ(GameManager::Instance->State, GameState::GameOver);
        EXPECT_EQ(MaxOffset(f, 5), 0.0f) << "no shake on a lethal hit";

        // GameOver marks the battle ended on every call; clear the mark to see the next call.
        Store::SetInt("isGameEnd", 0);
        Hit(f, 10);
        EXPECT_FLOAT_EQ(f->currentHealth, c.left - 10);
        EXPECT_EQ(Store::GetInt("isGameEnd", 0), 1);
        EXPECT_EQ(hud.health, (std::vector<Pair>{{c.left, 1000}, {c.left - 10, 1000}}));
    }
}

// The 5000 hit would be lethal without the shield. A dropped hit changes no health, sends no HUD
// report and starts no shake.
TEST_F(TheFortrestTest, ShieldDropsEveryHitWhileItRuns) {
    TheFortrest* f = Battle();
    Store::SetInt("isShieldBoosterEnabled", 1);
    for (float damage : {1.0f, 250.0f, 5000.0f}) Hit(f, damage);
    EXPECT_FLOAT_EQ(f->currentHealth, 1000);
    EXPECT_TRUE(hud.health.empty());
    EXPECT_EQ(MaxOffset(f, 5), 0.0f);
    EXPECT_EQ(GameManager::Instance->State, GameState::Playing);

    Store::SetInt("isShieldBoosterEnabled", 0);
    Hit(f, 250);
    EXPECT_FLOAT_EQ(f->currentHealth, 750) << "the flag is read on every hit";
}

// Instance is null here, so a lethal hit has to skip the game over call and still take the health:
// 1000 - 2000 = -1000.
TEST_F(TheFortrestTest, LethalHitWithoutABattleManagerIsSilent) {
    auto* f = GameObject::Create("Fortress")->AddComponent<TheFortrest>();
    Frames(1);
    Hit(f, 2000);
    EXPECT_FLOAT_EQ(f->currentHealth, -1000);
}

}  // namespace

}  // namespace vd
