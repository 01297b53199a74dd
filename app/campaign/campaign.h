// The balance run: levels played in order by the game itself, with a fixed shopping list
// between battles and, in the modes that need a player, taps at a steady rate.
#pragma once

#include <ostream>
#include <string>

namespace vd::campaign {

// The three idle modes, named as on the command line: "100", "50", "25".
enum class IdleMode { Full, Half, Quarter };

// False for anything but "100", "50" and "25".
bool ParseIdleMode(const std::string& text, IdleMode& out);
const char* IdleModeName(IdleMode m);

struct CampaignOptions {
    IdleMode mode = IdleMode::Full;
    int firstLevel = 1;
    int lastLevel = 70;
    // Battles per level: a lost level is replayed until this many were played.
    int maxTries = 3;
    // Game seconds after which a battle that has not ended counts as lost.
    double battleLimit = 900;
    // Game seconds between taps in "50%" and "25%".
    double tapInterval = 0.25;
};

// Plays the campaign on the engine, whose data and store are set up: a table to `out`,
// progress and problems to `progress`. Returns 0 when every level was won, 3 when a level was
// lost in all its tries, 1 when the run could not go on (a scene did not load, the shop did
// not sell).
int RunCampaign(const CampaignOptions& options, std::ostream& out, std::ostream& progress);

}  // namespace vd::campaign
