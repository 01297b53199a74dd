#include "platform/render.h"

namespace vd {

Camera* Camera::main() {
    Camera* firstActive = nullptr;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (!c->enabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!firstActive) firstActive = c;
    }
    return firstActive;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

float Camera::unitsPerPixel() const {
    return 2 * orthographicSize / static_cast<float>(pixelHeight());
}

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
