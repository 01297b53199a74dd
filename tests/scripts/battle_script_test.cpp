// Whole runs of the executable on the shipped battle scene.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_game.h"

namespace vd {
namespace {

TEST(BattleScript, WinningLevelThreeStoresStarsAndCoins) {
    // The level's waves are replaced from the script (no player weapons exist to win it):
    // one enemy, killed by direct damage.
    test::TempDir dir;
    test::GameRun won = test::RunGame(dir, R"js({"do":"set","key":"Coins","int":100}
{"do":"field","component":"GlobalValue","name":"levelPlaying","value":3}
{"do":"load","scene":"3"}
{"do":"frames","n":2}
{"do":"field","component":"GameManager","name":"CoinBattle","value":40}
{"do":"field","component":"LevelEnemyManager","name":"EnemyWaves","value":[{"wait":0,"enemySpawns":[{"enemy":{"template":"[Enemy] E1"},"numberEnemy":1,"wait":0}]}]}
{"do":"until","ev":"spawn","name":"[Enemy] E1(Clone)","timeout":10}
{"do":"call","component":"SmartEnemyGrounded","op":"CheckDamagePerFrame","args":[1000]}
{"do":"until","ev":"broadcast","op":"ISuccess","timeout":120}
{"do":"until","ev":"store","key":"LevelStars3","timeout":10}
{"do":"active","component":"MenuManager","name":"VictotyUI"}
{"do":"active","object":"Canvas/VictotyUI/Buttons"}
{"do":"active","object":"Canvas/UI"}
)js");
    ASSERT_EQ(won.status, 0) << won.err;
    EXPECT_EQ(won.lines().end()[-3], R"({"active":true})");
    EXPECT_EQ(won.lines().end()[-2], R"({"active":true})") << "buttons come after the stars";
    EXPECT_EQ(won.lines().back(), R"({"active":false})") << "the HUD goes at the end";
    EXPECT_TRUE(won.has(R"("ev":"broadcast","op":"IPlay")")) << won.out;

    // Read back by a second run: what the first one saved.
    test::GameRun saved = test::RunGame(dir, R"({"do":"get","key":"LevelStars3"}
{"do":"get","key":"Coins"}
{"do":"get","key":"LevelReached"}
)",
                                        "");
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_EQ(saved.lines().size(), 3u) << saved.out;
    const std::string stars = saved.lines()[0];
    ASSERT_EQ(stars.rfind(R"({"key":"LevelStars3","value":)", 0), 0u) << stars;
    EXPECT_GE(std::stoi(stars.substr(stars.find("value") + 7)), 1) << stars;
    // 100 saved, 40 set in the battle and 25 for the one kill (a first win of level 3).
    EXPECT_EQ(saved.lines()[1], R"({"key":"Coins","value":165})");
    EXPECT_EQ(saved.lines()[2], R"({"key":"LevelReached","value":3})");
}

TEST(BattleScript, PauseButtonStopsTimeAndEscapeResumes) {
    test::TempDir dir;
    test::GameRun r = test::RunGame(
        dir, R"({"do":"field","component":"GlobalValue","name":"levelPlaying","value":3}
{"do":"load","scene":"3"}
{"do":"seconds","s":1.5}
{"do":"click","object":"ButtonPause"}
{"do":"frames","n":2}
{"do":"field","component":"Time","name":"timeScale"}
{"do":"active","object":"PauseUI"}
{"do":"key","name":"Escape"}
{"do":"frames","n":1}
{"do":"field","component":"Time","name":"timeScale"}
{"do":"active","component":"MenuManager","name":"PauseUI"}
)",
        "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.lines(),
              (std::vector<std::string>{
                  R"({"component":"Time","name":"timeScale","value":0})", R"({"active":true})",
                  R"({"component":"Time","name":"timeScale","value":1})", R"({"active":false})"}));
}

}  // namespace
}  // namespace vd
