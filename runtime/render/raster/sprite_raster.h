// Sprites turned into anti-aliased pixel images, once, for the window backend's textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render.h"

namespace vd::runtime {

// Pixels of one rasterised sprite.
struct RasterImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // premultiplied ARGB32, Cairo's layout, row-major, top row first
    float originX = 0, originY = 0;  // pixel of the sprite's origin, from the top-left corner
};

// The largest width or height RasterizeSprite makes, in pixels.
constexpr int kMaxRasterSide = 4096;

// Draws `sprite` anti-aliased at `pixelsPerUnit` screen pixels per world unit: shapes from
// their list, images (SVG, PNG) from data/sprites scaled by pixelsPerUnit /
// sprite.pixelsPerUnit. On failure false, and `error` names the sprite or file at fault.
bool RasterizeSprite(const Sprite& sprite, float pixelsPerUnit, RasterImage& out,
                     std::string& error);

// Drops the SVG parses kept between loading sprites and drawing them (also done on
// Engine::Reset).
void ForgetSvgDocuments();

// Writes an image as a PNG file at `path` (a file path, not in the data folder).
bool WritePng(const RasterImage& image, const std::string& path, std::string& error);

}  // namespace vd::runtime
