// Command-line options of the executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vd::runtime::headless {

struct LaunchOptions {
    bool headless = false;
    bool help = false;
    std::string dataDir;               // "" : look for it (ResolveDataDir)
    std::optional<std::string> save;   // store file; default: the user data folder
    std::string platform = "desktop";  // "desktop" or "android"
    std::optional<std::string> language;
    std::optional<uint64_t> seed;
    double fps = 60;
    std::optional<std::string> script;  // a file, or "-" for standard input
    bool trace = false;
    std::string scene;                 // "" : the data's first scene
    std::optional<double> maxSeconds;  // without a script: stop after this many seconds of frames
    std::optional<std::string> campaign;  // the balance run's idle mode: "100", "50" or "25"
    int firstLevel = 1, lastLevel = 0;    // --levels A-B; 0: up to the last level
    std::optional<int> speed;             // battle speed 1, 2 or 4; unset: as remembered
    std::optional<std::string> record;  // replay file of the last battle; default: beside the save
    std::optional<std::string> replay;  // replay file to play back instead of playing

    // The window (ignored with --headless).
    bool version = false;
    std::optional<bool> fullscreen;         // --fullscreen or --window; unset: as remembered
    std::optional<int> width, height;       // --geometry WxH
    std::optional<bool> mute;               // --mute or --sound; unset: as remembered
    std::optional<std::string> screenshot;  // BMP of the last drawn frame, written at exit
    // Draw every template and sprite into one labelled grid, write it as this PNG file, quit.
    std::optional<std::string> contactSheet;
};

// The version the executable reports.
const char* GameVersion();

// Reads the arguments after the program name. On failure returns false and `error` says why.
bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out,
                        std::string& error);

// Usage text for --help and bad options.
const char* LaunchUsage();

// The data folder: `option` when given, else `envValue` (VALDRENNE_DATA) when set, else the
// first existing of `data` beside the executable and `../data` from its folder, else "data".
std::string ResolveDataDir(const std::string& option, const char* envValue,
                           const std::string& executableDir);

}  // namespace vd::runtime::headless
