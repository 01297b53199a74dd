// The UI on every canvas: images (with fill amount), texts, sliders, opacity groups, particle
// systems, and the hover and pressed looks of buttons.
#pragma once

#include "runtime/backends/sdl/draw_context.h"

namespace vd::runtime::sdl {

// Draws every enabled canvas, lowest sorting order first, each in hierarchy order.
void DrawUi(DrawContext& ctx);

}  // namespace vd::runtime::sdl
