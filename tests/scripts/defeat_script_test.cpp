// A battle with no player weapon is lost on its own; the driver's queries and the enemy
// trace events seen from a script.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_game.h"

namespace vd {
namespace {

// Two scripted battles are judged by the lines they print: one is left to run until the fortress
// falls, the other has its waves replaced and is steered step by step. Number picks a numeric
// value out of such a line by its key, giving -1 when the key is absent, so the tests need no JSON
// parser. The first test runs the game a second time in the same directory to see what the defeat
// left in the save.
double Number(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":");
    // The 3 skips the two quotes and the colon around the key: for "t" in {"t":7.5} the match
    // starts at 1, so reading starts at 1 + 1 + 3 = 5, on the 7. std::stod stops at the first
    // character that is not part of the number.
    return at == std::string::npos ? -1 : std::stod(line.substr(at + key.size() + 3));
}

// "25% idle" without a tap: the archers never shoot and level 5 has no cannon (nor level 4's
// booster tutorial, which waits for a press).
TEST(DefeatScript, LevelWithoutAShotIsLostAndTheDefeatPanelFollows) {
    test::TempDir dir;
    // The two waits bracket the panel's delay after IGameOver: 1.45 s is just short of 1.5 s, and
    // the further 0.1 s reaches 1.55 s. The empty options leave the trace out, so the output holds
    // nothing but replies.
    test::GameRun lost = test::RunGame(dir, R"({"do":"set","key":"Coins","int":70}
{"do":"set","key":"GameMode100Idle","int":2}
{"do":"set","key":"GameMode25Idle","int":1}
{"do":"field","component":"GlobalValue","name":"levelPlaying","value":5}
{"do":"load","scene":"5"}
{"do":"until","ev":"broadcast","op":"IGameOver","timeout":300}
{"do":"time"}
{"do":"seconds","s":1.45}
{"do":"active","object":"FailUI"}
{"do":"seconds","s":0.1}
{"do":"active","object":"FailUI"}
{"do":"field","component":"TheFortrest","name":"currentHealth"}
)",
                                       "");
    ASSERT_EQ(lost.status, 0) << lost.err;
    const auto lines = lost.lines();
    // One reply each for the time, the two panel queries and the health; the other commands print
    // nothing. The indexes below rely on this.
    ASSERT_EQ(lines.size(), 4u) << lost.out;
    EXPECT_GT(Number(lines[0], "t"), 5) << "the enemies had to walk in first";
    EXPECT_EQ(lines[1], R"({"active":false})") << "not before 1.5 s";
    EXPECT_EQ(lines[2], R"({"active":true})");
    EXPECT_LE(Number(lines[3], "value"), 0);

    // The default of -1 is printed for a key that was never stored, which tells "not saved" apart
    // from a saved 0.
    test::GameRun saved = test::RunGame(dir, R"({"do":"get","key":"Coins"}
{"do":"get","key":"LevelReached","default":-1}
{"do":"get","key":"LevelStars5","default":-1}
)",
                                        "");
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.lines(), (std::vector<std::string>{R"({"key":"Coins","value":70})",
                                                       R"({"key":"LevelReached","value":-1})",
                                                       R"({"key":"LevelStars5","value":-1})"}))
        << "a defeat saves nothing";
}

TEST(DefeatScript, QueriesAndEnemyEventsFromAScript) {
    test::TempDir dir;
    // The wait ends at the first spawn, and the 12 frames after it let the second enemy appear
    // before they are counted. The freeze lasts 0.5 s and the script then waits 0.6 s, so its end
    // is in the trace too.
    test::GameRun r = test::RunGame(dir, R"js({"do":"load","scene":"1"}
{"do":"field","component":"LevelEnemyManager","name":"EnemyWaves","value":[{"wait":0,"enemySpawns":[{"enemy":{"template":"[Enemy] E2"},"numberEnemy":2,"wait":0,"rate":0}]}]}
{"do":"until","ev":"spawn","timeout":5}
{"do":"frames","n":12}
{"do":"count","component":"Enemy"}
{"do":"count","component":"EnemyRangeAttack"}
{"do":"position","object":"Fortress"}
{"do":"call","component":"SmartEnemyGrounded","op":"TakeDamage","args":[12.5,[0,0],[0,0],null,"HEAD",null]}
{"do":"call","component":"SmartEnemyGrounded","op":"Freeze","args":[0.5,null]}
{"do":"seconds","s":0.6}
{"do":"time"}
{"do":"field","component":"Time","name":"timeScale","value":0}
{"do":"frames","n":3}
{"do":"time"}
)js");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.has(R"({"component":"Enemy","count":2})")) << r.out;
    EXPECT_TRUE(r.has(R"({"component":"EnemyRangeAttack","count":2})"));
    EXPECT_TRUE(r.has(R"({"object":"Fortress","position":[-7,-1.5]})"));
    // The js delimiter is needed because the text contains )" after Clone, which would end a plain
    // raw string. The 12.5 damage passed in is reported as 12.
    EXPECT_TRUE(r.has(
        R"js("ev":"hit","name":"[Enemy] E2(Clone)","part":"HEAD","damage":12,"health":68)js"));
    EXPECT_TRUE(
        r.has(R"js("ev":"effect","name":"[Enemy] E2(Clone)","effect":"FREEZE","on":true)js"));
    EXPECT_TRUE(
        r.has(R"js("ev":"effect","name":"[Enemy] E2(Clone)","effect":"FREEZE","on":false)js"));
    std::vector<std::string> times;
    // Trace events can carry a time as well, so a line counts as a reply to the time command only
    // if it starts with "t" and has no "ev".
    for (const std::string& l : r.lines())
        if (l.rfind(R"({"t":)", 0) == 0 && l.find("\"ev\"") == std::string::npos)
            times.push_back(l);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(Number(times[0], "t"), Number(times[1], "t")) << "time stands still at scale 0";
    // Frames go on being counted while time is stopped, so the three frames run at scale 0 show up
    // here.
    EXPECT_EQ(Number(times[1], "frame"), Number(times[0], "frame") + 3);
    EXPECT_NE(times[1].find(R"("timeScale":0)"), std::string::npos) << times[1];
}

}  // namespace
}  // namespace vd
