// Runs of the executable on the simulated Android platform: the rewarded video, the
// not-enough-coins panel and the analytics log, with deployment settings that stay unprinted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/run_game.h"

namespace vd {
namespace {

// A scripted session tries to buy an archer upgrade with 300 coins, first with no video loaded and
// then with one ready, watches the video and reads the balance back. The script itself feeds in
// the ad events, from loaded to closed, so no real ad is needed. The outcome is then checked in
// the printed replies, the trace and the analytics file.
TEST(AndroidScript, ShortfallOffersAVideoThatPaysAndIsLogged) {
    test::TempDir dir;
    // The game's data with identifiers a deployment would supply.
    const std::string data = dir.file("data");
    std::filesystem::copy(VALDRENNE_DATA_DIR, data, std::filesystem::copy_options::recursive);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game starts and reads it.
    std::ofstream(data + "/deployment.json")
        << R"({"rewardAppId": "app-id-4417", "rewardAdsId": "unit-id-9023",)"
        << R"( "attributionDevKey": "dev-key-5560", "attributionAppId": "store-id-7781"})";
    test::GameRun r = test::RunGame(dir, R"({"do":"set","key":"Coins","int":300}
{"do":"load","scene":"Logo"}
{"do":"until","ev":"scene","name":"Menu","timeout":30}
{"do":"frames","n":2}
{"do":"click","object":"ButtonShop"}
{"do":"frames","n":3}
{"do":"call","component":"ShopItemUpgrade","object":"ItemArchers","op":"Upgrade","args":[]}
{"do":"active","object":"Canvas/NotEnoughCoins/Panel"}
{"do":"ad","event":"loaded"}
{"do":"frames","n":1}
{"do":"call","component":"ShopItemUpgrade","object":"ItemArchers","op":"Upgrade","args":[]}
{"do":"active","object":"Canvas/NotEnoughCoins/Panel"}
{"do":"click","object":"Canvas/NotEnoughCoins/Panel/ButtonWatch"}
{"do":"frames","n":3}
{"do":"active","object":"Canvas/NotEnoughCoins/Panel"}
{"do":"ad","event":"opening"}
{"do":"ad","event":"started"}
{"do":"ad","event":"rewarded"}
{"do":"ad","event":"closed"}
{"do":"frames","n":2}
{"do":"get","key":"Coins","type":"int"}
{"do":"active","object":"Canvas/TextRewarded"}
)",
                                    "--trace --platform android", data);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> printed;
    // With --trace the events share standard output with the replies to the script; only event
    // lines carry an "ev" key, so this leaves the replies.
    for (const std::string& l : r.lines())
        if (l.find("\"ev\"") == std::string::npos) printed.push_back(l);
    // The reward is 400 coins: 300 + 400 = 700, which also shows that neither Upgrade call took
    // any coins.
    EXPECT_EQ(printed, (std::vector<std::string>{
                           R"({"active":false})",  // no video loaded: the sound only
                           R"({"active":true})",   // a loaded video is offered
                           R"({"active":false})",  // watching closes the panel
                           R"({"key":"Coins","value":700})",
                           R"({"active":true})",
                       }));
    EXPECT_TRUE(r.has(
        R"("ev":"analytics","name":"n_video_rewarded","status":"video watched successfully")"))
        << r.out;
    const std::string log = test::slurp(dir.file("analytics.jsonl"));
    // Comparing the whole file proves that one reward writes exactly one record, ended by a
    // newline.
    EXPECT_EQ(log, R"({"name":"n_video_rewarded","status":"video watched successfully"})"
                   "\n");
    // The four values match those written to deployment.json above; a changed identifier must be
    // changed in both places, or its check passes without testing anything.
    for (const char* secret : {"app-id-4417", "unit-id-9023", "dev-key-5560", "store-id-7781"}) {
        EXPECT_EQ(r.out.find(secret), std::string::npos) << secret;
        EXPECT_EQ(r.err.find(secret), std::string::npos) << secret;
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

}  // namespace
}  // namespace vd
