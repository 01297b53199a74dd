#include "core/game_level_setup.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/global_value.h"
#include "enemies/smart_enemy_grounded.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "tests/support/game_fixture.h"

namespace vd {

namespace {

class GameLevelSetupTest : public test::GameTest {
  protected:
    // The level data the game ships, copied into the scene.
    static GameLevelSetup* ShippedSetup() {
        std::string error;
        EXPECT_TRUE(runtime::InstallDataSource(VALDRENNE_DATA_DIR, error)) << error;
        GameObject* t = runtime::Assets::Template("GameLevelSetup", error);
        EXPECT_NE(t, nullptr) << error;
        if (!t) return nullptr;
        return Instantiate(t)->GetComponent<GameLevelSetup>();
    }
    // Wave lists told apart by the first wave's wait.
    static LevelWave* Level(GameObject* parent, int level, float firstWait) {
        auto* lw = GameObject::Create("Level", &parent->transform())->AddComponent<LevelWave>();
        lw->level = level;
        lw->Waves.resize(1);
        lw->Waves[0].wait = firstWait;
        return lw;
    }
};

TEST_F(GameLevelSetupTest, GetLevelWaveTakesTheFirstEntryOfTheLevel) {
    GameObject* go = GameObject::Create("GameLevelSetup");
    auto* setup = go->AddComponent<GameLevelSetup>();
    LevelWave* gone = Level(go, 4, 40);
    // Out of order, with a repeat and an entry whose object is gone.
    setup->levelWaves = {Level(go, 1, 10), gone, Level(go, 3, 30), Level(go, 3, 31),
                         Level(go, 2, 20)};
    Destroy(gone->gameObject());
    Frames(1);
    struct Case {
        int levelPlaying;
        float firstWait;  // 0: nothing
    };
    for (Case c : {Case{1, 10}, Case{2, 20}, Case{3, 30}, Case{4, 0}, Case{0, 0}, Case{9, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.levelPlaying));
        GlobalValue::levelPlaying = c.levelPlaying;
        std::vector<EnemyWave>* waves = setup->GetLevelWave();
        if (c.firstWait == 0) {
            EXPECT_EQ(waves, nullptr);
        } else {
            ASSERT_NE(waves, nullptr);
            EXPECT_EQ(waves->at(0).wait, c.firstWait);
        }
    }
}

TEST_F(GameLevelSetupTest, FirstOneSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
    runtime::Engine::Get().SwitchTo(std::make_unique<Scene>("1"));
    auto* first = GameObject::Create("GameLevelSetup")->AddComponent<GameLevelSetup>();
    EXPECT_EQ(GameLevelSetup::Instance.get(), first);
    runtime::Engine::Get().SwitchTo(std::make_unique<Scene>("2"));
    ASSERT_TRUE(GameLevelSetup::Instance) << "kept across the load";

    Ref<GameLevelSetup> second =
        GameObject::Create("GameLevelSetup")->AddComponent<GameLevelSetup>();
    Frames(1);
    EXPECT_FALSE(second) << "a battle scene's own copy goes";
    EXPECT_EQ(GameLevelSetup::Instance.get(), first);
}

TEST_F(GameLevelSetupTest, ShippedDataHoldsEveryLevelInOrder) {
    GameLevelSetup* setup = ShippedSetup();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->levelWaves.size(), 70u);
    // Every tenth level and the levels that play the second boss theme.
    const std::set<int> bossLevels = {10, 20, 27, 28, 30, 39, 40, 43, 44,
                                      45, 46, 48, 49, 50, 60, 68, 69, 70};
    std::set<std::string> seen;
    // The last count of a boss level and of a level without one: from level 41 the levels
    // without a boss end with a siege that boss levels do without, so each kind grows apart.
    int lastRegular[2] = {0, 0};
    float lastRate = 1.0f;
    for (int n = 1; n <= 70; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        LevelWave* lw = setup->levelWaves[n - 1].get();
        ASSERT_NE(lw, nullptr);
        EXPECT_EQ(lw->level, n);
        EXPECT_EQ(lw->gameObject()->name(), "Level " + std::to_string(n));
        EXPECT_EQ(lw->gameObject()->parentObject(), setup->gameObject()) << "inside the copy";
        GlobalValue::levelPlaying = n;
        ASSERT_EQ(setup->GetLevelWave(), &lw->Waves);
        EXPECT_EQ(lw->Waves.size(), static_cast<size_t>(1 + n / 10));
        bool boss = false;
        int regularCount = 0;
        std::set<std::string> regular;
        for (const EnemyWave& w : lw->Waves) {
            EXPECT_EQ(w.wait, 3.0f);
            ASSERT_FALSE(w.enemySpawns.empty());
            for (const EnemySpawn& e : w.enemySpawns) {
                ASSERT_TRUE(e.enemy);
                EXPECT_NE(e.enemy->GetComponent<SmartEnemyGrounded>(), nullptr);
                const std::string& name = e.enemy->name();
                if (name.rfind("[BOSS] BOSS ", 0) == 0) {
                    boss = true;
                    EXPECT_EQ(e.numberEnemy, 1);
                } else {
                    regular.insert(name);
                    regularCount += e.numberEnemy;
                    EXPECT_GE(e.numberEnemy, 2);
                    EXPECT_LE(e.numberEnemy, 20) << "a group the battle can hold";
                }
                EXPECT_GE(e.wait, 0.0f);
                EXPECT_GE(e.rate, 0.0f);
            }
        }
        EXPECT_EQ(boss, bossLevels.count(n) == 1) << "bosses where the boss themes play";
        EXPECT_GE(regularCount, lastRegular[boss ? 1 : 0])
            << "never fewer enemies than the level of the same kind before";
        // Denser later: the group that opens a level never spreads wider than the last one's.
        const float opening = lw->Waves.front().enemySpawns.front().rate;
        EXPECT_LE(opening, lastRate);
        lastRate = opening;
        lastRegular[boss ? 1 : 0] = regularCount;
        // Introduced gradually: at most one enemy new to the player per level.
        size_t fresh = 0;
        for (const std::string& r : regular) fresh += seen.insert(r).second ? 1 : 0;
        EXPECT_LE(fresh, 1u);
    }
    EXPECT_EQ(seen.size(), 8u) << "every regular enemy appears somewhere";
    GlobalValue::levelPlaying = 71;
    EXPECT_EQ(setup->GetLevelWave(), nullptr);
}

}  // namespace

}  // namespace vd
