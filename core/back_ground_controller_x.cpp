/*
 * Keeps one scroll position, x, and turns it into a texture offset for each layer. Both update
 * callbacks lead to Scroll, but timeBase lets only one of them through, so time is not added
 * twice. In automatic mode x accumulates; in follow mode it is recomputed from the camera's
 * distance to startPosX.
 */
#include "core/back_ground_controller_x.h"

#include <cmath>

#include "platform/time.h"

namespace vd {

void BackGroundControllerX::Start() {
    // Replaces any target set in the data. Without a main camera, follow mode leaves x as it is.
    target = Camera::main();
    if (target) startPosX = target->transform().position().x;
}

void BackGroundControllerX::FixedUpdate() {
    if (timeBase == Follow::FixedUpdate) Scroll(Time::fixedDeltaTime());
}

void BackGroundControllerX::Update() {
    if (timeBase == Follow::Update) Scroll(Time::deltaTime());
}

void BackGroundControllerX::Scroll(float stepTime) {
    if (autoScrolling)
        x += stepTime * autoScrollingSpeed;
    else if (target)
        x = target->transform().position().x - startPosX;
    // fmod keeps the sign of x: scrolling left gives negative offsets.
    auto shift = [this](const Ref<BackgroundRenderer>& layer, float speed) {
        // Only the fraction is kept, which suits a repeating texture: x = 12 at speed 0.1 gives
        // 1.2, stored as about 0.2.
        if (layer) layer->textureOffset.x = std::fmod(x * speed, 1.0f);
    };
    shift(Background, speedBG);
    shift(Midground, speedMG);
    shift(Forceground, speedFG);
}

VD_REGISTER_COMPONENT(BackGroundControllerX, Behaviour) {
    b.field("autoScrolling", &BackGroundControllerX::autoScrolling);
    b.field("autoScrollingSpeed", &BackGroundControllerX::autoScrollingSpeed);
    b.field("timeBase", &BackGroundControllerX::timeBase);
    b.field("Background", &BackGroundControllerX::Background);
    b.field("Midground", &BackGroundControllerX::Midground);
    b.field("Forceground", &BackGroundControllerX::Forceground);
    b.field("speedBG", &BackGroundControllerX::speedBG);
    b.field("speedMG", &BackGroundControllerX::speedMG);
    b.field("speedFG", &BackGroundControllerX::speedFG);
    b.field("target", &BackGroundControllerX::target);
    b.field("startPosX", &BackGroundControllerX::startPosX);
    b.field("x", &BackGroundControllerX::x);
}

}  // namespace vd
