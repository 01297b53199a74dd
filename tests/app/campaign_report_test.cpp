// The balance run's rows and summary.
#include "app/campaign/campaign_report.h"

#include <gtest/gtest.h>

namespace vd::campaign {
namespace {

TEST(CampaignReport, RowsLineUpUnderTheHeader) {
    LevelResult won{12, true, 2, 3, 1450, 300, 61.26, false};
    LevelResult stalled{13, false, 3, 0, 0, 0, 900, true};
    // Seconds are rounded to one decimal, so 61.26 shows as 61.3 and 900 as 900.0.
    EXPECT_EQ(FormatRow(won), "   12  won          2      3    1450    300     61.3");
    EXPECT_EQ(FormatRow(stalled), "   13  stalled      3      0       0      0    900.0");
    // Catches a column widened in the rows but not in the header.
    EXPECT_EQ(RowHeader().size(), FormatRow(won).size()) << "columns end under their names";
}

TEST(CampaignReport, SummaryCountsWinsByTryAndStarsOfWonLevelsOnly) {
    const std::vector<LevelResult> rows = {
        {1, true, 1, 3, 1000, 50, 10, false},
        {2, true, 3, 1, 200, 75, 20, false},
        // A level lost in every try adds its coins (none) but no stars.
        {3, false, 3, 0, 0, 0, 30, false},
        {4, true, 2, 2, 500, 300, 40, false},
    };
    // Coins won are summed from the rows, 50 + 75 + 0 + 300 = 425, and so are the stars, 3 + 1 + 2
    // = 6 of 4 x 3. Spending, battle time, boosters and items come from the totals argument.
    EXPECT_EQ(FormatSummary("25% idle", rows, {1000, 250.5, 14, 2}),
              "summary: 25% idle, levels 1-4: won 3 of 4 (try 1: 1, try 2: 1, try 3: 1), "
              "stars 6 of 12 (3: 1, 2: 1, 1: 1, 0: 0), coins won 425, spent 1000, "
              "battle time 250.5 s, boosters pressed 14, items used 2");
    // Without rows there is no first or last level to name.
    EXPECT_NE(FormatSummary("100% idle", {}, {}).find("levels none: won 0 of 0"),
              std::string::npos);
}

}  // namespace
}  // namespace vd::campaign
