// The game's fixed logical resolution fitted into a window of any size, with bars.
#pragma once

#include "platform/math.h"

namespace vd::runtime::sdl {

// The logical screen the game lays out for, whatever the window size.
constexpr int kLogicalWidth = 1920;
constexpr int kLogicalHeight = 1080;

// Where the logical screen sits in a window: uniformly scaled and centred.
struct Letterbox {
    float scale = 1;                 // window pixels per logical pixel
    float offsetX = 0, offsetY = 0;  // window pixels from the top-left to the logical screen
    float logicalWidth = kLogicalWidth, logicalHeight = kLogicalHeight;

    // Fits `logicalW` x `logicalH` into `windowW` x `windowH` pixels; an empty window keeps
    // scale 1 so that nothing divides by zero.
    static Letterbox Fit(int windowW, int windowH, int logicalW = kLogicalWidth,
                         int logicalH = kLogicalHeight);

    // Window pixel (origin top-left, y down) to logical screen pixel (origin bottom-left, y
    // up), as the game's input expects; points on the bars map outside the logical screen.
    Vec2 WindowToLogical(Vec2 window) const;
    // Logical screen pixel (y up) to window pixel (y down).
    Vec2 LogicalToWindow(Vec2 logical) const;
    // Whether a window pixel falls on the logical screen rather than on a bar.
    bool Covers(Vec2 window) const;
};

}  // namespace vd::runtime::sdl
