// The balance run as a player starts it: the executable with --campaign.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/run_game.h"

namespace vd {
namespace {

TEST(CampaignScript, EachModeWinsLevelOneWithItsTaps) {
    // Without taps "25% idle" loses level 1 (its archers shoot only where the player taps),
    // so a win there shows the taps found the enemies.
    for (const char* mode : {"100", "50", "25"}) {
        SCOPED_TRACE(mode);
        test::TempDir dir;
        test::GameRun r =
            test::RunGameWithArgs(dir, std::string("--campaign ") + mode + " --levels 1-1");
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        const auto lines = r.lines();
        ASSERT_EQ(lines.size(), 3u) << r.out;
        EXPECT_EQ(lines[0].rfind("level  result   tries", 0), 0u) << lines[0];
        EXPECT_EQ(lines[1].rfind("    1  won          1      3    1000     50", 0), 0u) << lines[1];
        EXPECT_EQ(
            lines[2].rfind(std::string("summary: ") + mode + "% idle, levels 1-1: won 1 of 1", 0),
            0u)
            << lines[2];
        EXPECT_NE(r.err.find("level 1 of 1, try 1"), std::string::npos) << "progress: " << r.err;
    }
}

TEST(CampaignScript, GoesOnFromTheGivenSaveAndShopsThroughTheShop) {
    test::TempDir dir;
    // A save with level 1 passed and coins for two purchases, but not a third.
    test::GameRun setup = test::RunGame(dir, R"({"do":"set","key":"Coins","int":2100}
{"do":"set","key":"LevelReached","int":1}
)",
                                        "");
    ASSERT_EQ(setup.status, 0) << setup.err;
    test::GameRun r = test::RunGameWithArgs(dir, "--campaign 100 --levels 2-2");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_EQ(r.lines().size(), 3u) << r.out;
    EXPECT_NE(r.lines()[2].find("spent 2000"), std::string::npos) << r.lines()[2];

    test::GameRun saved = test::RunGame(dir, R"({"do":"get","key":"Coins"}
{"do":"get","key":"UpgradeArcher"}
{"do":"get","key":"UpgradeStrongWall"}
{"do":"get","key":"UpgradeCannon"}
{"do":"get","key":"LevelReached"}
)",
                                        "");
    ASSERT_EQ(saved.status, 0) << saved.err;
    // 2100 and 50 won, less one archer and one wall level at 1000 each.
    EXPECT_EQ(saved.lines(), (std::vector<std::string>{
                                 R"({"key":"Coins","value":150})",
                                 R"({"key":"UpgradeArcher","value":1})",
                                 R"({"key":"UpgradeStrongWall","value":1})",
                                 R"({"key":"UpgradeCannon","value":0})",
                                 R"({"key":"LevelReached","value":2})",
                             }));
}

// The number after `label` in the summary line, or -1.
int SummaryCount(const std::string& summary, const std::string& label) {
    const size_t at = summary.find(label);
    return at == std::string::npos ? -1 : std::atoi(summary.c_str() + at + label.size());
}

TEST(CampaignScript, TappingPlayersPressReadyBoostersAndSpendTheirItemsOnTheBoss) {
    // Level 10 brings the first boss; the player owns one poison arrow, as a new player does.
    struct Case {
        const char* mode;
        bool presses;
    };
    for (const Case c : {Case{"100", false}, Case{"50", true}, Case{"25", true}}) {
        SCOPED_TRACE(c.mode);
        test::TempDir dir;
        ASSERT_EQ(test::RunGame(dir, R"({"do":"set","key":"LevelReached","int":9}
{"do":"set","key":"ItemPoison","int":1}
)",
                                "")
                      .status,
                  0);
        test::GameRun r =
            test::RunGameWithArgs(dir, std::string("--campaign ") + c.mode + " --levels 10-10");
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        ASSERT_EQ(r.lines().size(), 3u) << r.out;
        const std::string summary = r.lines()[2];
        const int boosters = SummaryCount(summary, "boosters pressed ");
        if (c.presses) {
            EXPECT_GT(boosters, 0) << summary;
        } else {
            EXPECT_EQ(boosters, 0) << summary;
        }
        EXPECT_EQ(SummaryCount(summary, "items used "), c.presses ? 1 : 0) << summary;
        EXPECT_EQ(r.err.find("was refused"), std::string::npos) << r.err;

        test::GameRun saved = test::RunGame(dir, R"({"do":"get","key":"ItemPoison"}
)",
                                            "");
        ASSERT_EQ(saved.status, 0) << saved.err;
        EXPECT_EQ(saved.lines(),
                  (std::vector<std::string>{std::string(R"({"key":"ItemPoison","value":)") +
                                            (c.presses ? "0}" : "1}")}));
    }
}

TEST(CampaignScript, LevelsBeyondTheLastAreRefused) {
    test::TempDir dir;
    test::GameRun r = test::RunGameWithArgs(dir, "--campaign 100 --levels 69-71");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--levels goes up to 70"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace vd
