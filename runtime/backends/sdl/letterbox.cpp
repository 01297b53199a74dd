/*
 * Works out one uniform scale and two centring offsets, then uses them to carry points between
 * window and logical space, flipping y in both directions because the vertical axes oppose each
 * other.
 */
#include "runtime/backends/sdl/letterbox.h"

#include <algorithm>

namespace vd::runtime::sdl {

Letterbox Letterbox::Fit(int windowW, int windowH, int logicalW, int logicalH) {
    Letterbox l;
    l.logicalWidth = static_cast<float>(logicalW);
    l.logicalHeight = static_cast<float>(logicalH);
    if (windowW <= 0 || windowH <= 0 || logicalW <= 0 || logicalH <= 0) return l;
    // The tighter axis decides: a 1920x1200 window with a 1920x1080 screen gives min(1, 1.11) = 1,
    // so offsetX is 0 and offsetY is 60, with bars above and below.
    l.scale = std::min(static_cast<float>(windowW) / l.logicalWidth,
                       static_cast<float>(windowH) / l.logicalHeight);
    l.offsetX = (static_cast<float>(windowW) - l.logicalWidth * l.scale) * 0.5f;
    l.offsetY = (static_cast<float>(windowH) - l.logicalHeight * l.scale) * 0.5f;
    return l;
}

Vec2 Letterbox::WindowToLogical(Vec2 window) const {
    return {(window.x - offsetX) / scale, logicalHeight - (window.y - offsetY) / scale};
}

Vec2 Letterbox::LogicalToWindow(Vec2 logical) const {
    return {offsetX + logical.x * scale, offsetY + (logicalHeight - logical.y) * scale};
}

bool Letterbox::Covers(Vec2 window) const {
    Vec2 l = WindowToLogical(window);
    return l.x >= 0 && l.x <= logicalWidth && l.y >= 0 && l.y <= logicalHeight;
}

}  // namespace vd::runtime::sdl
