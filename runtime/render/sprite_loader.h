// Reading sprite assets: data/sprites/NAME.json, else data/sprites/NAME.svg.
//
// A sprite file is one JSON object; members that are left out keep their defaults:
//   "pixelsPerUnit": 100        image pixels per world unit
//   "size": [w, h]              world units; for shapes, the bounds of the shapes if left out
//   "pivot": [0.5, 0.5]         image point at the object's position, (0, 0) = bottom-left
//   "image": "castle.svg"       an .svg or .png file next to the sprite file, or
//   "shapes": [                 filled shapes in world units around the object's position,
//     {"type": "polygon", "points": [[0, 0], [1, 0], [0, 1]], "color": [r, g, b, a]},
//     {"type": "circle", "center": [0, 0], "radius": 0.5, "color": [...]},
//     {"type": "rect", "center": [0, 0], "size": [2, 1], "color": [...]}
//   ]                           drawn in list order, later shapes on top
//   "border": 0                 image pixels kept unstretched on each side by sliced UI images
// A sprite has an image or shapes, not both.
//
// SVG art: a lone sprites/NAME.svg is the sprite NAME with every default: its SVG pixels
// (the viewBox, or width and height) are image pixels, so at 100 pixels per unit a 200 x 100
// viewBox is 2 x 1 world units, pivot at its centre. A NAME.json beside it with
// {"image": "NAME.svg", "pixelsPerUnit": ..., "pivot": [...]} overrides those; the JSON file
// wins when both exist. A sprite's size is filled in from its SVG when not given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/value.h"

namespace vd::runtime {

// Builds the sprite `name` from the parsed contents of its file; on failure nullptr, and
// `error` names the member at fault.
std::shared_ptr<Sprite> LoadSprite(const std::string& name, const Value& data, std::string& error);

// Bottom-left and top-right corners of the box around every shape.
void ShapeExtent(const std::vector<SpriteShape>& shapes, Vec2& lo, Vec2& hi);

// Whether an image file name is SVG art (by its extension).
bool IsSvgImage(const std::string& image);

// Makes the asset kind "sprite" read sprites/NAME.json or sprites/NAME.svg of the data folder.
void RegisterSpriteAssets();

}  // namespace vd::runtime
