// The screen size the UI lays out for.
#pragma once

#include "platform/math.h"

namespace vd::runtime::ui {

// Screen size in pixels.
Vec2 ScreenSize();

}  // namespace vd::runtime::ui
