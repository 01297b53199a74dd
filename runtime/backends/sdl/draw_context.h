// What the world and UI drawing passes share: the batch, the caches and the letterbox, with
// the few primitives both use.
#pragma once

#include <SDL.h>

#include <set>
#include <string>

#include "platform/math.h"
#include "runtime/backends/sdl/letterbox.h"
#include "runtime/backends/sdl/quad_batch.h"
#include "runtime/backends/sdl/sprite_atlas.h"
#include "runtime/backends/sdl/text_cache.h"

namespace vd::runtime::sdl {

// Where a text sits in its rectangle.
struct TextPlacement {
    float h = 0.5f;  // 0 left, 0.5 centre, 1 right
    float v = 0.5f;  // 0 bottom, 0.5 middle, 1 top
};

// A solid edge around a text, in logical pixels.
struct TextEdge {
    float width = 0;
    Color color;
};

struct DrawContext {
    DrawContext(SDL_Renderer* r) : renderer(r), batch(r), atlas(r), texts(r) {}

    SDL_Renderer* renderer;
    QuadBatch batch;
    SpriteAtlas atlas;
    TextCache texts;
    Letterbox letterbox;
    // Names of what the last frame drew without its art: objects shown as labelled outlines
    // and sprites that could not be drawn.
    std::set<std::string> missingArt;

    // A quad of an atlas sprite or text texture with corners in window pixels.
    void Quad(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
              Color color) {
        batch.Add(texture, corners, uv, ToSdl(color));
    }
    // A plain colour rectangle, given in logical pixels (y up).
    void Fill(Vec2 min, Vec2 max, Color color);
    // A rectangle outline `thickness` logical pixels wide, inside the rectangle.
    void Outline(Vec2 min, Vec2 max, float thickness, Color color);
    // A text inside a rectangle of logical pixels, at `pixelSize` logical pixels, with a soft
    // shadow so that it reads on any background, or with `edge` around it when given.
    void Text(const std::string& font, float pixelSize, const std::string& text, Vec2 min, Vec2 max,
              TextPlacement place, Color color, bool wrap, const TextEdge* edge = nullptr);

    static SDL_Color ToSdl(Color c);
};

}  // namespace vd::runtime::sdl
