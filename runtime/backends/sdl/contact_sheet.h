// Every template and sprite of the data folder drawn alone, through the software renderer:
// one labelled grid image to review the whole cast at once, and the list of what drew
// without its art.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace vd::runtime::sdl {

// One drawn template or sprite.
struct ArtCell {
    std::string name;
    bool isTemplate = false;
    std::set<std::string> missingArt;  // names drawn as outlines or that could not be drawn
};

// Sprite and template names of the installed data folder (file names without extension),
// sorted; a sprite with both a .json and an .svg file is named once.
std::vector<std::string> SpriteNames();
std::vector<std::string> TemplateNames();

// Draws each template (a copy, framed by what it draws) and each sprite into its own cell of
// a grid with its name under it, and writes the grid as a PNG file at `path` (no PNG when
// `path` is empty). Replaces the current scene. `cells` gets one entry per drawing. False,
// with `error`, when a template cannot be loaded or the file cannot be written.
bool DrawContactSheet(const std::string& path, std::vector<ArtCell>& cells, std::string& error);

}  // namespace vd::runtime::sdl
