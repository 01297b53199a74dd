/*
 * Maps a world point to screen pixels through the main camera, or through a fixed view when there
 * is none.
 */
#include "runtime/backends/headless/default_camera.h"

#include "platform/render.h"

namespace vd::runtime::headless {

Vec2 WorldToScreen(Vec3 world) {
    if (Camera* cam = Camera::main()) return Vec2(cam->WorldToScreenPoint(world));
    constexpr float kOrthographicSize = 5;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // At 1920 x 1080 this is 108 pixels per unit, so the point (1, 0) lands at (1068, 540).
    const float pixelsPerUnit = h / (2 * kOrthographicSize);
    return {w / 2 + world.x * pixelsPerUnit, h / 2 + world.y * pixelsPerUnit};
}

}  // namespace vd::runtime::headless
