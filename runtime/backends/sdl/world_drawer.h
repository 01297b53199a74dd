// The world seen by the main camera: sprites, skeleton parts, scrolling backgrounds,
// particles, and the built-in look of what has no art.
#pragma once

#include "platform/render.h"
#include "runtime/backends/sdl/draw_context.h"

namespace vd::runtime::sdl {

// Draws every active renderer and particle system in sorting order (layer, order, creation);
// a particle system under a canvas is left to the UI.
void DrawWorld(DrawContext& ctx, const Camera& camera);

// Rank of a sorting layer name: "Background" < "Default" (and unknown names) < "Foreground"
// < "Effect" < "UI".
int SortingLayerRank(const std::string& name);

// The colour the built-in look gives an object without one: steady per name.
Color StandInColor(const std::string& name);

}  // namespace vd::runtime::sdl
