// A whole run of the executable on the flow test scene.
#include <gtest/gtest.h>

#include "tests/support/run_game.h"

namespace vd {
namespace {

// A battle is started and won by calling GameManager directly, with no fighting, and the result is
// followed from the broadcasts to the stored values. A second process in the same directory then
// reads the save, so the values must have reached the disk. The other test checks how a failing
// command is reported.
TEST(FlowScript, VictoryIsBroadcastAndSavedAcrossRuns) {
    test::TempDir dir;
    test::GameRun won = test::RunGame(dir, R"({"do":"load","scene":"FlowTest"}
{"do":"frames","n":2}
{"do":"set","key":"Coins","int":100}
{"do":"set","key":"LevelReached","int":3}
{"do":"field","component":"GlobalValue","name":"levelPlaying","value":5}
{"do":"call","component":"GameManager","op":"StartGame"}
{"do":"field","component":"GameManager","name":"CoinBattle","value":120}
{"do":"call","component":"GameManager","op":"Victory"}
{"do":"field","component":"GameManager","name":"State"}
{"do":"frames","n":1}
)");
    ASSERT_EQ(won.status, 0) << won.err;
    EXPECT_TRUE(won.has(R"("ev":"scene","name":"FlowTest")")) << won.out;
    EXPECT_TRUE(won.has(R"("ev":"broadcast","op":"IPlay")")) << won.out;
    EXPECT_TRUE(won.has(R"("ev":"broadcast","op":"ISuccess")")) << won.out;
    // The battle's coins are added to the saved ones: 100 + 120 = 220.
    EXPECT_TRUE(won.has(R"("ev":"store","key":"Coins","value":220)")) << won.out;
    EXPECT_TRUE(won.has(R"({"component":"GameManager","name":"State","value":"Success"})"))
        << won.out;

    // A new process reads what the first one saved.
    test::GameRun next = test::RunGame(dir, R"({"do":"get","key":"Coins","type":"int","default":0}
{"do":"get","key":"LevelReached","type":"int"}
)",
                                       "");
    ASSERT_EQ(next.status, 0) << next.err;
    // Winning level 5 raises LevelReached from the 3 set by the script to 5.
    EXPECT_EQ(next.lines(), (std::vector<std::string>{R"({"key":"Coins","value":220})",
                                                      R"({"key":"LevelReached","value":5})"}));
}

TEST(FlowScript, ScriptErrorsNameTheLine) {
    test::TempDir dir;
    test::GameRun r = test::RunGame(dir, R"({"do":"load","scene":"FlowTest"}
{"do":"call","component":"NoSuchThing","op":"X"}
)",
                                    "");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vd
