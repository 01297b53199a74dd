// Draws one frame of the loaded scenes into an SDL renderer: letterbox bars, the main
// camera's world, then the UI, as batched textured quads.
#pragma once

#include <SDL.h>

#include <memory>
#include <set>
#include <string>

#include "runtime/backends/sdl/letterbox.h"

namespace vd::runtime::sdl {

struct DrawContext;

class FrameDrawer {
  public:
    // Draws into `renderer` (a window's or a software surface's), which must outlive this.
    explicit FrameDrawer(SDL_Renderer* renderer);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // Draws the current frame over the renderer's whole output; does not present it.
    void Draw();

    // The letterbox of the last drawn frame.
    const Letterbox& letterbox() const;
    // Draw calls and quads of the last drawn frame.
    int drawCalls() const;
    int quads() const;
    // What the last drawn frame showed without its art (labelled outlines, sprites that could
    // not be drawn), by name; empty when everything had its art.
    const std::set<std::string>& missingArt() const;

  private:
    std::unique_ptr<DrawContext> ctx_;
};

}  // namespace vd::runtime::sdl
