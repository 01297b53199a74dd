// Level 1's hint seen from a driver script: a new player's battle stops for it until a tap,
// and the next battle runs without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_game.h"

namespace vd {
namespace {

TEST(TutorialScript, NewPlayersFirstBattleWaitsForATapOnTheHintThenNeverAgain) {
    test::TempDir dir;
    // Run without --trace, so the output holds just the answers to the two "active", two "time"
    // and one "field" queries, in script order. The closing "until" makes the run play on to its
    // victory after the tap.
    test::GameRun first = test::RunGame(
        dir, R"({"do":"field","component":"GlobalValue","name":"levelPlaying","value":1}
{"do":"load","scene":"1"}
{"do":"seconds","s":5.2}
{"do":"active","object":"Canvas/BattleTutorial/Hint"}
{"do":"time"}
{"do":"seconds","s":3}
{"do":"time"}
{"do":"tap","x":960,"y":700}
{"do":"frames","n":2}
{"do":"active","object":"Canvas/BattleTutorial"}
{"do":"field","component":"Time","name":"timeScale"}
{"do":"until","ev":"broadcast","op":"ISuccess","timeout":60}
)",
        "");
    ASSERT_EQ(first.status, 0) << first.err;
    const auto lines = first.lines();
    ASSERT_EQ(lines.size(), 5u) << first.out;
    EXPECT_EQ(lines[0], R"({"active":true})");
    EXPECT_NE(lines[1].find(R"("timeScale":0)"), std::string::npos) << lines[1];
    // Only the part before "frame" is compared, because the frame count may go on while game time
    // is stopped. The two readings are 3 scripted seconds apart.
    EXPECT_EQ(lines[1].substr(0, lines[1].find(",\"frame\"")),
              lines[2].substr(0, lines[2].find(",\"frame\"")))
        << "game time stands still under the hint";
    EXPECT_EQ(lines[3], R"({"active":false})");
    EXPECT_EQ(lines[4], R"({"component":"Time","name":"timeScale","value":1})");

    // The same folder means the same store.dat, so this run starts with what the first one saved.
    test::GameRun second = test::RunGame(dir, R"({"do":"get","key":"isBattleTutorialSeen"}
{"do":"field","component":"GlobalValue","name":"levelPlaying","value":1}
{"do":"load","scene":"1"}
{"do":"seconds","s":8}
{"do":"active","object":"Canvas/BattleTutorial"}
{"do":"time"}
)",
                                         "");
    ASSERT_EQ(second.status, 0) << second.err;
    const auto again = second.lines();
    ASSERT_EQ(again.size(), 3u) << second.out;
    EXPECT_EQ(again[0], R"({"key":"isBattleTutorialSeen","value":1})");
    EXPECT_EQ(again[1], R"({"active":false})");
    // Read 8 seconds in, later than the 5.2 at which the first run was already stopped by the
    // hint.
    EXPECT_NE(again[2].find(R"("timeScale":1)"), std::string::npos) << again[2];
}

}  // namespace
}  // namespace vd
