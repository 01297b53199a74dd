// The balance run's table: one row per level and a closing summary.
#pragma once

#include <string>
#include <vector>

namespace vd::campaign {

struct LevelResult {
    int level = 0;
    bool won = false;
    // Battles played for the level (a lost one is replayed).
    int tries = 0;
    int stars = 0;
    // Fortress health when the last battle ended (0 after a defeat).
    int health = 0;
    // Coins the level's battles paid into the save.
    int coinsWon = 0;
    // Game seconds of the last battle, from its start to its end.
    double battleSeconds = 0;
    // The last battle neither ended nor was lost within the time a battle may take.
    bool stalled = false;
};

struct CampaignTotals {
    int coinsSpent = 0;
    // Game seconds of every battle played, replays included.
    double battleSeconds = 0;
    // Presses of booster buttons and battle items that the game took, by the modes that tap.
    int boostersPressed = 0;
    int itemsUsed = 0;
};

std::string RowHeader();
std::string FormatRow(const LevelResult& r);
// One line: levels won by the try that won them, stars by count, coins and time.
std::string FormatSummary(const std::string& modeName, const std::vector<LevelResult>& rows,
                          const CampaignTotals& totals);

}  // namespace vd::campaign
