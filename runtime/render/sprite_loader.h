// Reading sprite assets (data/sprites/NAME.json).
//
// A sprite file is one JSON object; members that are left out keep their defaults:
//   "pixelsPerUnit": 100        image pixels per world unit
//   "size": [w, h]              world units; for shapes, the bounds of the shapes if left out
//   "pivot": [0.5, 0.5]         image point at the object's position, (0, 0) = bottom-left
//   "image": "castle.png"       an image file next to the sprite file, or
//   "shapes": [                 filled shapes in world units around the object's position,
//     {"type": "polygon", "points": [[0, 0], [1, 0], [0, 1]], "color": [r, g, b, a]},
//     {"type": "circle", "center": [0, 0], "radius": 0.5, "color": [...]},
//     {"type": "rect", "center": [0, 0], "size": [2, 1], "color": [...]}
//   ]                           drawn in list order, later shapes on top
// A sprite has an image or shapes, not both.
#pragma once

#include <memory>
#include <string>

#include "platform/render.h"
#include "platform/value.h"

namespace vd::runtime {

// Builds the sprite `name` from the parsed contents of its file; on failure nullptr, and
// `error` names the member at fault.
std::shared_ptr<Sprite> LoadSprite(const std::string& name, const Value& data, std::string& error);

// Makes the asset kind "sprite" read sprites/NAME.json of the data folder.
void RegisterSpriteAssets();

}  // namespace vd::runtime
