// The whole journey of a player, run by the executable: splash, home, mode, map, a level
// won, the next level, and home again with what was saved.
#include <gtest/gtest.h>

#include "tests/support/run_game.h"

namespace vd {
namespace {

// Weapons that win a battle on their own are not built yet, so the script declares the
// victory through the battle manager with the coins it sets.
TEST(JourneyScript, SplashToVictoryToHomeSavesCoinsLevelAndStars) {
    test::TempDir dir;
    test::GameRun r = test::RunGame(dir, R"({"do":"load","scene":"Logo"}
{"do":"until","ev":"scene","name":"Menu","timeout":30}
{"do":"frames","n":2}
{"do":"click","object":"ButtonPlay"}
{"do":"frames","n":3}
{"do":"click","object":"Button100Idle"}
{"do":"frames","n":4}
{"do":"active","object":"Canvas/MapUI"}
{"do":"click","object":"Canvas/MapUI/BlockLevel/World1/Level1"}
{"do":"frames","n":3}
{"do":"active","object":"Canvas/Loading"}
{"do":"until","ev":"scene","name":"1","timeout":30}
{"do":"until","ev":"broadcast","op":"IPlay","timeout":5}
{"do":"field","component":"GameManager","name":"CoinBattle","value":150}
{"do":"call","component":"GameManager","op":"Victory"}
{"do":"seconds","s":6}
{"do":"active","object":"Canvas/VictotyUI"}
{"do":"call","component":"MenuManager","op":"LoadNextLevel","args":[]}
{"do":"until","ev":"scene","name":"2","timeout":30}
{"do":"until","ev":"broadcast","op":"IPlay","timeout":5}
{"do":"call","component":"MenuManager","op":"LoadHomeMenuScene"}
{"do":"until","ev":"scene","name":"Menu","timeout":30}
{"do":"frames","n":2}
{"do":"get","key":"Coins","type":"int","default":0}
{"do":"get","key":"LevelReached","type":"int","default":0}
{"do":"get","key":"LevelStars1","type":"int","default":0}
{"do":"get","key":"GameMode100Idle","type":"int","default":0}
{"do":"call","component":"MainMenuHomeScene","op":"OpenMap","args":[true]}
{"do":"frames","n":3}
{"do":"active","object":"Canvas/MapUI/BlockLevel/World1/Level2/Open"}
{"do":"active","object":"Canvas/MapUI/BlockLevel/World1/Level1/Stars/Star3"}
{"do":"active","object":"Canvas/MapUI/BlockLevel/World1/Level3/Lock"}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.has(R"("ev":"load","scene":"Menu")")) << "the splash loads the home scene";
    EXPECT_TRUE(r.has(R"("ev":"broadcast","op":"ISuccess")"));
    EXPECT_TRUE(r.has(R"("ev":"scene","name":"2")"));
    const std::vector<std::string> queries = {
        R"({"active":true})",  // the map opened on the mode choice
        R"({"active":true})",  // the loading panel showed
        R"({"active":true})",  // the victory panel showed
        R"({"key":"Coins","value":150})",
        R"({"key":"LevelReached","value":1})",
        R"({"key":"LevelStars1","value":3})",
        R"({"key":"GameMode100Idle","value":1})",
        R"({"active":true})",  // level 2 is next to play
        R"({"active":true})",  // level 1 shows its stars
        R"({"active":true})",  // level 3 is locked
    };
    std::vector<std::string> printed;
    for (const std::string& l : r.lines())
        if (l.find("\"ev\"") == std::string::npos) printed.push_back(l);
    EXPECT_EQ(printed, queries);
}

}  // namespace
}  // namespace vd
