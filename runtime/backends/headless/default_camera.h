// World to screen mapping for scripted input.
#pragma once

#include "platform/math.h"

namespace vd::runtime::headless {

// Screen pixels (origin bottom-left) of a world point as the main camera sees it; without a
// camera, as an orthographic camera of half-height 5 centred on (0, 0) sees it on the screen.
Vec2 WorldToScreen(Vec3 world);

}  // namespace vd::runtime::headless
