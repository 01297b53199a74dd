// Level 1 won and lost by the player's weapons in each game mode, from a driver script.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tests/support/run_game.h"

namespace vd {
namespace {

// Taps at the chest of an enemy standing before the wall to strike it.
std::string TapsAtTheEnemies(int taps) {
    std::string s;
    for (int i = 0; i < taps; ++i)
        s += R"({"do":"tap","x":-2.05,"y":-1.8,"space":"world"})"
             "\n"
             R"({"do":"seconds","s":0.3})"
             "\n";
    return s;
}

TEST(WeaponsBattleScript, LevelOneIsWonOrLostByTheModeAndTheTaps) {
    struct Case {
        const char* mode;
        int mode100, mode25;
        int taps;
        bool won;
    };
    const Case cases[] = {
        {"100% idle", 1, 0, 0, true},
        {"50% idle", 0, 0, 0, true},
        {"25% idle without taps", 2, 1, 0, false},
        // Taps until both enemies are down, and no longer: later taps would land on the
        // victory panel's buttons.
        {"25% idle tapping at the enemies", 2, 1, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        test::TempDir dir;
        const std::string end = c.won ? "ISuccess" : "IGameOver";
        const std::string script =
            R"({"do":"set","key":"GameMode100Idle","int":)" + std::to_string(c.mode100) + "}\n" +
            R"({"do":"set","key":"GameMode25Idle","int":)" + std::to_string(c.mode25) + "}\n" +
            // A player who has seen level 1's hint: nothing waits for a tap.
            R"({"do":"set","key":"isBattleTutorialSeen","int":1})"
            "\n"
            R"({"do":"field","component":"GlobalValue","name":"levelPlaying","value":1})"
            "\n"
            R"({"do":"load","scene":"1"})"
            "\n" +
            TapsAtTheEnemies(c.taps) +
            // The taps outlast the battle, which ends while they go on: its end is looked for
            // in the trace, not waited for after them.
            (c.taps ? std::string()
                    : R"({"do":"until","ev":"broadcast","op":")" + end +
                          R"(","timeout":300})"
                          "\n") +
            R"({"do":"seconds","s":6})"
            "\n";
        test::GameRun battle = test::RunGame(dir, script, "--trace");
        ASSERT_EQ(battle.status, 0) << battle.err;
        EXPECT_TRUE(battle.has(R"("ev":"broadcast","op":")" + end + "\""));
        EXPECT_EQ(battle.has(R"("ev":"fire","unit":"Archer 1")"), c.won);
        EXPECT_TRUE(battle.has(R"("ev":"die")") || !c.won);

        test::GameRun saved = test::RunGame(dir, R"({"do":"get","key":"Coins"}
{"do":"get","key":"LevelStars1","default":0}
)",
                                            "");
        ASSERT_EQ(saved.status, 0) << saved.err;
        const auto lines = saved.lines();
        ASSERT_EQ(lines.size(), 2u);
        if (c.won) {
            EXPECT_NE(lines[0], R"({"key":"Coins","value":0})") << "coins won are saved";
            EXPECT_NE(lines[1], R"({"key":"LevelStars1","value":0})") << "at least one star";
        } else {
            EXPECT_EQ(lines[0], R"({"key":"Coins","value":0})");
            EXPECT_EQ(lines[1], R"({"key":"LevelStars1","value":0})");
        }
    }
}

// The first position printed for `object` by the driver, as [x, y].
bool PrintedPosition(const std::string& out, const std::string& object, float& x, float& y) {
    const std::string key = R"({"object":")" + object + R"(","position":[)";
    const size_t at = out.find(key);
    if (at == std::string::npos) return false;
    return std::sscanf(out.c_str() + at + key.size(), "%f,%f", &x, &y) == 2;
}

// The archers of the battle scene aim with their skeleton: the first arrow starts on the
// bow's grip, which the aim has turned towards the enemy, not at the archer's middle.
TEST(WeaponsBattleScript, ArrowsLeaveFromTheBowTheArcherAims) {
    test::TempDir dir;
    // A player who has seen level 1's hint: nothing waits for a tap.
    const std::string script = R"js({"do":"set","key":"GameMode100Idle","int":1}
{"do":"set","key":"isBattleTutorialSeen","int":1}
{"do":"load","scene":"1"}
{"do":"until","ev":"fire","unit":"Archer 1","timeout":30}
{"do":"position","object":"Arrow(Clone)"}
{"do":"position","object":"Archers/Archer 1"}
{"do":"call","component":"SkeletonAnimation","object":"Archers/Archer 1","op":"GetBoneWorldPosition","args":["arm"]}
)js";
    test::GameRun run = test::RunGame(dir, script, "--trace");
    ASSERT_EQ(run.status, 0) << run.err;
    float ax = 0, ay = 0, cx = 0, cy = 0;
    ASSERT_TRUE(PrintedPosition(run.out, "Arrow(Clone)", ax, ay)) << run.out;
    ASSERT_TRUE(PrintedPosition(run.out, "Archers/Archer 1", cx, cy)) << run.out;
    float sx = 0, sy = 0;
    const size_t at = run.out.find(R"("op":"GetBoneWorldPosition","result":[)");
    ASSERT_NE(at, std::string::npos) << run.out;
    ASSERT_EQ(std::sscanf(run.out.c_str() + run.out.find('[', at) + 1, "%f,%f", &sx, &sy), 2);
    // The grip is 0.26 along the arm from the shoulder, on the enemies' side of the archer;
    // the release's lean has since moved the shoulder a little.
    EXPECT_NEAR(std::hypot(ax - sx, ay - sy), 0.26f, 0.06f) << "not on the bow";
    EXPECT_GT(ax, sx) << "the bow points away from the enemies";
    EXPECT_GT(std::hypot(ax - cx, ay - cy), 0.15f) << "from the archer's middle";
}

}  // namespace
}  // namespace vd
