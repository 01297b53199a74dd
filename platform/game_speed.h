// Battle speed: x1, x2 or x4 runs one, two or four whole game frames per drawn frame, so a
// battle plays frame for frame as at x1, only sooner.
#pragma once

namespace vd::GameSpeed {

// The chosen speed: 1, 2 or 4. Remembered between runs.
int chosen();
// Chooses the next speed (1, 2, 4, then 1 again) and remembers it.
void Cycle();
// Puts the chosen speed in force (a running battle) or back to one frame per drawn frame.
void setInForce(bool on);
// Whether the chosen speed is in force.
bool inForce();

}  // namespace vd::GameSpeed
