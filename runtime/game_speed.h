// Drawn frames: the game frames the battle speed asks for, then one drawing (runtime-internal).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>

namespace vd::runtime {

// Sets the chosen speed (1, 2 or 4; anything else is refused with false), as --speed does.
bool SetChosenSpeed(int speed);

// Game frames the next drawn frame runs: the chosen speed while it is in force, else 1.
int FramesPerDrawnFrame();

// Runs one drawn frame: FramesPerDrawnFrame() game frames of `realSeconds` each (no more than
// `maxFrames`), drawing only after the last. It stops after the frame where time came to stand
// still (a panel stopped the game), the game quit, or `stop` says so. Returns the frames run.
int64_t RunDrawnFrame(double realSeconds, int64_t maxFrames = std::numeric_limits<int64_t>::max(),
                      const std::function<bool()>& stop = {});

}  // namespace vd::runtime
