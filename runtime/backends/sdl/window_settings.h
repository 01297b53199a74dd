// The window's size, place and fullscreen state, remembered between runs in a small file
// beside the save (not in the game's store).
#pragma once

#include <optional>
#include <string>

namespace vd::runtime::sdl {

struct WindowSettings {
    int width = 1280, height = 720;
    std::optional<int> x, y;  // unset: the desktop places the window
    bool fullscreen = false;

    bool operator==(const WindowSettings&) const = default;
};

// The settings file that belongs to a store file: "window.json" in the same folder.
std::string WindowSettingsPathFor(const std::string& storePath);

// Reads the file. A missing file gives the defaults quietly; a damaged one gives the defaults
// and `warning` says which file and what is wrong.
WindowSettings LoadWindowSettings(const std::string& path, std::string& warning);

// Writes the file atomically (temporary file, flush, rename); false with `error` on failure.
bool SaveWindowSettings(const std::string& path, const WindowSettings& s, std::string& error);

}  // namespace vd::runtime::sdl
