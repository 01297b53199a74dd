/*
 * Turns rectangles and texts given in logical pixels, with y up, into coloured textured quads in
 * window pixels, with y down. The letterbox does the conversion, the atlas and the text cache
 * supply the textures, and the quads are added to the batch in painting order. What is added later
 * lies on top, so edges and shadows go in before their text.
 */
#include "runtime/backends/sdl/draw_context.h"

#include <algorithm>
#include <cmath>

namespace vd::runtime::sdl {

SDL_Color DrawContext::ToSdl(Color c) {
    auto byte = [](float v) {
        // Clamping comes first because a value outside 0 to 1 would not fit the byte; 0.5 becomes
        // 128.
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void DrawContext::Fill(Vec2 min, Vec2 max, Color color) {
    const AtlasSprite& w = atlas.White();
    // The y axis flips, so the window's top left corner comes from min.x and max.y.
    Vec2 a = letterbox.LogicalToWindow({min.x, max.y}),
         b = letterbox.LogicalToWindow({max.x, min.y});
    const SDL_FPoint corners[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    Quad(w.texture, corners, w.uv, color);
}

void DrawContext::Outline(Vec2 min, Vec2 max, float thickness, Color color) {
    // At most half the smaller side: a thickness of 8 on a rectangle 10 wide becomes 5, so
    // opposite sides meet without crossing.
    const float t = std::min({thickness, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
    Fill({min.x, max.y - t}, max, color);
    Fill(min, {max.x, min.y + t}, color);
    // The upright sides stop at the top and bottom strips; overlapping corners would show darker
    // in a translucent colour.
    Fill({min.x, min.y + t}, {min.x + t, max.y - t}, color);
    Fill({max.x - t, min.y + t}, {max.x, max.y - t}, color);
}

void DrawContext::Text(const std::string& font, float pixelSize, const std::string& text, Vec2 min,
                       Vec2 max, TextPlacement place, Color color, bool wrap,
                       const TextEdge* edge) {
    if (text.empty() || color.a <= 0) return;
    // Rendered at window pixels, so glyphs stay sharp at any window size.
    const int px = static_cast<int>(std::lround(pixelSize * letterbox.scale));
    if (px < 1) return;
    const int wrapWidth =
        wrap ? std::max(1, static_cast<int>(std::lround((max.x - min.x) * letterbox.scale))) : 0;
    const LineAlign align = place.h < 0.25f   ? LineAlign::Left
                            : place.h > 0.75f ? LineAlign::Right
                                              : LineAlign::Center;
    const TextTexture* t = texts.Get(font, px, text, wrapWidth, align);
    if (!t) return;
    Vec2 topLeft = letterbox.LogicalToWindow({min.x, max.y});
    Vec2 bottomRight = letterbox.LogicalToWindow({max.x, min.y});
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    // The placement shares out the room left over: a text 80 wide in 200 at 0.5 starts 60 in. A
    // text larger than its rectangle makes that room negative and sticks out, evenly on both sides
    // when centred. Whole pixels keep the glyphs sharp.
    const float x = std::round(topLeft.x + (bottomRight.x - topLeft.x - w) * place.h);
    const float y = std::round(topLeft.y + (bottomRight.y - topLeft.y - h) * (1 - place.v));
    static const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (edge && edge->width > 0) {
        // Eight copies around the text make an even edge at any size.
        const float d = std::max(1.0f, std::round(edge->width * letterbox.scale));
        Color ec = edge->color;
        // The edge fades together with its text.
        ec.a *= color.a;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                const float ox = x + dx * d, oy = y + dy * d;
                const SDL_FPoint e[4] = {{ox, oy}, {ox + w, oy}, {ox + w, oy + h}, {ox, oy + h}};
                Quad(t->texture, e, uv, ec);
            }
        const SDL_FPoint c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        Quad(t->texture, c, uv, color);
        return;
    }
    const float shadow = std::max(1.0f, std::round(static_cast<float>(px) / 16));
    const SDL_FPoint s[4] = {{x + shadow, y + shadow},
                             {x + w + shadow, y + shadow},
                             {x + w + shadow, y + h + shadow},
                             {x + shadow, y + h + shadow}};
    Quad(t->texture, s, uv, {0, 0, 0, color.a * 0.55f});
    const SDL_FPoint c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    Quad(t->texture, c, uv, color);
}

}  // namespace vd::runtime::sdl
