/*
 * Turns battle results into text: a fixed-width table row per level and a closing line that adds
 * up all rows. The functions work only from their arguments, so the caller keeps the rows for the
 * summary.
 */
#include "app/campaign/campaign_report.h"

#include <cstdio>

namespace vd::campaign {

// The titles line up with the field widths in FormatRow, so change both together.
std::string RowHeader() {
    return "level  result   tries  stars  health  coins     time";
}

std::string FormatRow(const LevelResult& r) {
    const char* result = r.won ? "won" : r.stalled ? "stalled" : "lost";
    char line[128];
    std::snprintf(line, sizeof line, "%5d  %-7s  %5d  %5d  %6d  %5d  %7.1f", r.level, result,
                  r.tries, r.stars, r.health, r.coinsWon, r.battleSeconds);
    return line;
}

std::string FormatSummary(const std::string& modeName, const std::vector<LevelResult>& rows,
                          const CampaignTotals& totals) {
    int won = 0, coins = 0, stars = 0;
    int byTry[4] = {0, 0, 0, 0};    // wins at try 1, 2, 3, later
    int byStars[4] = {0, 0, 0, 0};  // won levels with 0..3 stars
    for (const LevelResult& r : rows) {
        // Added before lost levels are skipped, because battles that were lost can pay coins too.
        coins += r.coinsWon;
        if (!r.won) continue;
        ++won;
        stars += r.stars;
        // A win on try 2 goes to slot 1; a count outside 1 to 3 goes to slot 3, which keeps the
        // index in bounds.
        ++byTry[r.tries >= 1 && r.tries <= 3 ? r.tries - 1 : 3];
        ++byStars[r.stars >= 0 && r.stars <= 3 ? r.stars : 0];
    }
    // An empty list has no front() or back() to read.
    std::string range =
        rows.empty() ? std::string("none")
                     : std::to_string(rows.front().level) + "-" + std::to_string(rows.back().level);
    char line[512];
    std::snprintf(line, sizeof line,
                  "summary: %s, levels %s: won %d of %zu (try 1: %d, try 2: %d, try 3: %d), "
                  "stars %d of %zu (3: %d, 2: %d, 1: %d, 0: %d), coins won %d, spent %d, "
                  "battle time %.1f s, boosters pressed %d, items used %d",
                  modeName.c_str(), range.c_str(), won, rows.size(), byTry[0], byTry[1], byTry[2],
                  stars, 3 * rows.size(), byStars[3], byStars[2], byStars[1], byStars[0], coins,
                  totals.coinsSpent, totals.battleSeconds, totals.boostersPressed,
                  totals.itemsUsed);
    return line;
}

}  // namespace vd::campaign
