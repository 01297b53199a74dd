// Textured, tinted quads gathered into as few SDL_RenderGeometry calls as the order allows.
#pragma once

#include <SDL.h>

#include <vector>

namespace vd::runtime::sdl {

class QuadBatch {
  public:
    explicit QuadBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Adds a quad with corners in window pixels and texture coordinates 0..1, both in the
    // order top-left, top-right, bottom-right, bottom-left. A new texture flushes the batch.
    void Add(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
             SDL_Color color);
    // Sends what is gathered to the renderer.
    void Flush();

    // Draw calls and quads sent since the last ResetCounts.
    int drawCalls() const { return drawCalls_; }
    int quads() const { return quads_; }
    void ResetCounts() { drawCalls_ = quads_ = 0; }

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0, quads_ = 0;
};

}  // namespace vd::runtime::sdl
