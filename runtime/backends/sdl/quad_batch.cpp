/*
 * Gathers consecutive quads of one texture into a single draw call, keeping their order; the last
 * batch is sent only when the caller flushes.
 */
#include "runtime/backends/sdl/quad_batch.h"

namespace vd::runtime::sdl {

void QuadBatch::Add(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                    SDL_Color color) {
    if (color.a == 0) return;
    if (texture != texture_) {
        Flush();
        texture_ = texture;
    }
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], color, uv[i]});
    // Two triangles share the diagonal 0-2; the second quad, with base 4, gets 4 5 6 and 4 6 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    ++quads_;
}

void QuadBatch::Flush() {
    if (!vertices_.empty()) {
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace vd::runtime::sdl
