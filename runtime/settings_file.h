// The player's settings, remembered between runs in one small file beside the save (not in
// the game's store): the battle speed, mute, and the window's size, place and fullscreen state.
#pragma once

#include <optional>
#include <string>

namespace vd::runtime {

struct WindowSettings {
    int width = 1280, height = 720;
    std::optional<int> x, y;  // unset: the desktop places the window
    bool fullscreen = false;

    bool operator==(const WindowSettings&) const = default;
};

struct PlayerSettings {
    int speed = 1;  // battle speed: 1, 2 or 4 game frames per drawn frame
    bool mute = false;
    WindowSettings window;

    bool operator==(const PlayerSettings&) const = default;
};

// The settings file that belongs to a store file: "settings.json" in the same folder.
std::string SettingsPathFor(const std::string& storePath);

// Reads the file. A missing file gives the defaults quietly; a damaged one gives the defaults
// and `warning` says, on one line, which file and what is wrong.
PlayerSettings LoadSettings(const std::string& path, std::string& warning);

// Writes the file atomically (temporary file, flush, rename); false with `error` on failure.
bool SaveSettings(const std::string& path, const PlayerSettings& s, std::string& error);

// The settings of this run: bound to a file by OpenSettings, changed in place, written by
// KeepSettings.
PlayerSettings& CurrentSettings();
// Loads `path` ("" : nothing remembered) into CurrentSettings; a damaged file is reported on
// standard error in one line and the defaults are used.
void OpenSettings(const std::string& path);
// Writes CurrentSettings to the bound file, if any; a failure is reported on standard error.
void KeepSettings();

}  // namespace vd::runtime
