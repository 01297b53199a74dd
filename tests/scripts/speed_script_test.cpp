// Whole runs at different battle speeds, and the settings file that remembers the speed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/run_game.h"

namespace vd {
namespace {

// A battle of level 3 playing by itself; F is pressed mid-battle, after an `until` whose event
// may come in the middle of a drawn frame.
constexpr const char* kBattle = R"({"do":"set","key":"GameMode100Idle","int":1}
{"do":"field","component":"GlobalValue","name":"levelPlaying","value":3}
{"do":"load","scene":"3"}
{"do":"until","ev":"spawn","timeout":30}
{"do":"frames","n":7}
{"do":"key","name":"F"}
{"do":"seconds","s":12}
{"do":"time"}
{"do":"count","component":"Enemy"}
)";

TEST(SpeedScript, FasterBattlePlaysFrameForFrameAsAtNormalSpeed) {
    test::TempDir slowDir, fastDir;
    // F takes the first from x1 to x2, the second from x2 to x4.
    test::GameRun slow = test::RunGame(slowDir, kBattle, "--trace --speed 1");
    test::GameRun fast = test::RunGame(fastDir, kBattle, "--trace --speed 2");
    ASSERT_EQ(slow.status, 0) << slow.err;
    ASSERT_EQ(fast.status, 0) << fast.err;
    ASSERT_TRUE(slow.has(R"("ev":"hit")")) << "the battle has begun: " << slow.out;
    // No field of the trace counts wall-clock time: every line must match.
    EXPECT_EQ(fast.lines(), slow.lines());

    EXPECT_NE(test::slurp(slowDir.file("settings.json")).find(R"("speed":2)"), std::string::npos);
    EXPECT_NE(test::slurp(fastDir.file("settings.json")).find(R"("speed":4)"), std::string::npos)
        << "remembered for the next run";
}

TEST(SpeedScript, DamagedSettingsFileWarnsOnceAndTheGameStarts) {
    test::TempDir dir;
    std::ofstream(dir.file("settings.json")) << R"({"speed": 3, "width": )";
    test::GameRun r = test::RunGame(dir, R"({"do":"load","scene":"FlowTest"}
{"do":"frames","n":2}
)",
                                    "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("settings.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("using the defaults"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_NE(test::slurp(dir.file("settings.json")).find(R"("speed":1)"), std::string::npos)
        << "the defaults replace the damaged file";
}

}  // namespace
}  // namespace vd
