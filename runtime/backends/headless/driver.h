// The script driver of the headless backend: JSON-line commands that load scenes, run frames,
// wait for trace events, read and write the store, fields and operations, and feed input.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace vd::runtime::headless {

// The most frames one command or one free run may ask for (about 190 days at 60 fps): bigger
// counts are mistakes, and would not fit the integers that count frames.
constexpr int64_t kMaxRunFrames = 1'000'000'000;

struct DriverOptions {
    // Every trace event goes to the output as a JSON line.
    bool trace = false;
    // Seconds of frames an "until" without "timeout" waits.
    double defaultTimeout = 60;
    // Frames that one "frames", "seconds" or "until" may run at most; more is an error.
    int64_t frameLimit = kMaxRunFrames;
};

// Runs `script` line by line on the running engine (blank lines are skipped). Query results,
// and trace events with `trace`, go to `out`. At the first failing line a message naming the
// line goes to `err` and the run stops. Returns the exit status: 0 when every line ran, 1 if
// not.
int RunScript(std::istream& script, std::ostream& out, std::ostream& err,
              const DriverOptions& options = {});

// Builds the named scene through the engine's scene source and makes it active now.
// On failure returns false and `error` says why.
bool LoadSceneNow(const std::string& name, std::string& error);

}  // namespace vd::runtime::headless
