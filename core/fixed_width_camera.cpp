/*
 * Derives the orthographic size, which is half the visible height, from a fixed half width: 9 on a
 * 1080 by 1920 screen gives 16.
 */
#include "core/fixed_width_camera.h"

namespace vd {

void FixedWidthCamera::Start() {
    if (!myCamera) return;
    myCamera->orthographicSize =
        sizeSort / static_cast<float>(Screen::width()) * static_cast<float>(Screen::height());
}

VD_REGISTER_COMPONENT(FixedWidthCamera, Behaviour) {
    b.field("myCamera", &FixedWidthCamera::myCamera);
    b.field("sizeSort", &FixedWidthCamera::sizeSort);
}

}  // namespace vd
