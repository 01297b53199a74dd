/*
 * Runs several equal game steps for each drawn frame while a faster speed is in force. The chosen
 * speed lives in the settings, while the in-force flag is separate state that an engine reset
 * turns off. FramesPerDrawnFrame combines the two, and RunDrawnFrame steps that many times, then
 * draws once.
 */
#include "runtime/game_speed.h"

#include <algorithm>

#include "platform/game_speed.h"
#include "runtime/engine.h"
#include "runtime/settings_file.h"

namespace vd::runtime {

namespace {

bool& inForceFlag() {
    static bool on = false;
    return on;
}

[[maybe_unused]] const bool kResetHooked = [] {
    Engine::Get().hooks().onReset.push_back([] { inForceFlag() = false; });
    return true;
}();

bool Valid(int speed) {
    return speed == 1 || speed == 2 || speed == 4;
}

}  // namespace

bool SetChosenSpeed(int speed) {
    if (!Valid(speed)) return false;
    CurrentSettings().speed = speed;
    return true;
}

int FramesPerDrawnFrame() {
    return inForceFlag() ? GameSpeed::chosen() : 1;
}

int64_t RunDrawnFrame(double realSeconds, int64_t maxFrames, const std::function<bool()>& stop) {
    Engine& e = Engine::Get();
    // At speed 4 with maxFrames 3 this gives 3.
    const int64_t frames = std::min<int64_t>(FramesPerDrawnFrame(), maxFrames);
    if (frames <= 0) return 0;
    // Whole game frames of the same length each, so the game cannot tell the speed; only
    // the last is drawn.
    int64_t done = 0;
    for (;;) {
        e.Step(realSeconds, false);
        ++done;
        // Tested after the step, so at least one frame has run whenever something is drawn.
        if (done == frames || e.clock().timeScale == 0 || e.quitRequested() || (stop && stop()))
            break;
    }
    e.Draw();
    return done;
}

}  // namespace vd::runtime

namespace vd::GameSpeed {

int chosen() {
    const int s = runtime::CurrentSettings().speed;
    // A stored value such as 3 reads as 1, so Cycle goes from it to 2.
    return s == 2 || s == 4 ? s : 1;
}

void Cycle() {
    const int s = chosen();
    runtime::CurrentSettings().speed = s == 1 ? 2 : s == 2 ? 4 : 1;
    runtime::KeepSettings();
}

void setInForce(bool on) {
    runtime::inForceFlag() = on;
}

bool inForce() {
    return runtime::inForceFlag();
}

}  // namespace vd::GameSpeed
