// A headless battle is reproducible: the same script and seed give the same trace.
#include <gtest/gtest.h>

#include "tests/support/run_game.h"

namespace vd {
namespace {

TEST(Determinism, OneBattleTwiceWithOneSeedGivesOneTrace) {
    const char* script =
        // "25% idle" without taps: nothing shoots, so the enemies reach the wall and win.
        R"({"do":"set","key":"GameMode100Idle","int":2}
{"do":"set","key":"GameMode25Idle","int":1}
{"do":"field","component":"GlobalValue","name":"levelPlaying","value":12}
{"do":"load","scene":"12"}
{"do":"until","ev":"broadcast","op":"IGameOver","timeout":300}
{"do":"seconds","s":4}
)";
    test::TempDir first, second;
    test::GameRun a = test::RunGame(first, script, "--trace --seed 7");
    test::GameRun b = test::RunGame(second, script, "--trace --seed 7");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_TRUE(a.has(R"("ev":"spawn")")) << "the battle must have happened";
    EXPECT_TRUE(a.has(R"("ev":"sfx","clip":"enemy_blow")")) << "and the enemies struck";
    EXPECT_EQ(a.out, b.out);
}

}  // namespace
}  // namespace vd
