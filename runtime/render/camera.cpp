/*
 * Keeps the list of enabled cameras and converts between world units and screen pixels for an
 * orthographic view. OnEnable and OnDisable maintain the list, and main picks from it. Both
 * conversions build on unitsPerPixel, so they follow the current screen height.
 */
#include <algorithm>
#include <vector>

#include "platform/render.h"
#include "runtime/engine.h"

namespace vd {

namespace {
// Cameras between their OnEnable and OnDisable, in creation order: the main camera is asked
// for by every floating text every frame, so it must not cost a walk over the scene.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
uint64_t OrderOf(const Camera* c) {
    return detail::Access::Life(const_cast<Camera*>(c)).order;
}
}  // namespace

void Camera::OnEnable() {
    auto& cameras = enabledCameras();
    // Sorted insertion gives a camera that is enabled again its old place instead of the last one.
    auto at =
        std::upper_bound(cameras.begin(), cameras.end(), this,
                         [](const Camera* a, const Camera* b) { return OrderOf(a) < OrderOf(b); });
    cameras.insert(at, this);
}

void Camera::OnDisable() {
    // A pointer left here would still be read by main after its camera is gone.
    std::erase(enabledCameras(), this);
}

Camera* Camera::main() {
    const auto& cameras = enabledCameras();
    for (Camera* c : cameras)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    // With no tagged camera the earliest created one serves; null means none is enabled.
    return cameras.empty() ? nullptr : cameras.front();
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

// orthographicSize is half the visible height: 5 on a 1000 pixel high screen gives 0.01.
float Camera::unitsPerPixel() const {
    return 2 * orthographicSize / static_cast<float>(pixelHeight());
}

// The camera position maps to the screen centre; at 0.01 units per pixel, 2 units to its right is
// 200 pixels.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 eye = transform().position();
    const float ppu = 1 / unitsPerPixel();
    return {pixelWidth() * 0.5f + (world.x - eye.x) * ppu,
            pixelHeight() * 0.5f + (world.y - eye.y) * ppu, world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 eye = transform().position();
    const float upp = unitsPerPixel();
    return {eye.x + (screen.x - pixelWidth() * 0.5f) * upp,
            eye.y + (screen.y - pixelHeight() * 0.5f) * upp, eye.z + screen.z};
}

VD_REGISTER_COMPONENT(Camera, Behaviour) {
    b.field("orthographicSize", &Camera::orthographicSize);
    b.field("backgroundColor", &Camera::backgroundColor);
    b.field("depth", &Camera::depth);
    b.op("WorldToScreenPoint", &Camera::WorldToScreenPoint);
    b.op("ScreenToWorldPoint", &Camera::ScreenToWorldPoint);
    b.staticOp("main", &Camera::main);
}

}  // namespace vd
