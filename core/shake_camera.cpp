/*
 * Moves the main camera by random offsets around cameraOrigin for a limited time. Each activation
 * waits out the delay, then StartShake restores full strength and time, and Update uses both up
 * frame by frame before putting the camera back.
 */
#include "core/shake_camera.h"

#include "platform/device.h"
#include "platform/render.h"
#include "platform/time.h"

namespace vd {

// Shaking wears down strength and shakeTime, so their starting values are kept here for StartShake
// to restore.
void ShakeCamera::Awake() {
    strengthDefault = strength;
    shakeTimeDefault = shakeTime;
}

void ShakeCamera::OnEnable() {
    StartCoroutine(ShakeAfterDelay());
}

Routine ShakeCamera::ShakeAfterDelay() {
    co_await WaitForSeconds{delay};
    StartShake();
}

void ShakeCamera::StartShake() {
    isShaking = true;
    strength = strengthDefault;
    shakeTime = shakeTimeDefault;
}

void ShakeCamera::Update() {
    if (!isShaking) return;
    Camera* cam = Camera::main();
    if (shakeTime > 0) {
        shakeTime -= Time::deltaTime();
        if (cam) {
            const Vec3 r{Random::Range(-strength.x, strength.x),
                         Random::Range(-strength.y, strength.y),
                         Random::Range(-strength.z, strength.z)};
            // Offsets start from the fixed origin, not the current position, so they never add up
            // to a drift.
            cam->transform().setPosition(cameraOrigin + r);
        }
        // Per frame, not per second: the shake dies down in a fixed number of frames.
        strength *= decay;
    } else if (cam && cam->transform().position() != cameraOrigin) {
        // Runs the frame after time runs out: with 0.01 s left and a 0.016 s frame, that frame
        // still gets an offset.
        shakeTime = 0;
        cam->transform().setPosition(cameraOrigin);
        isShaking = false;
    }
}

VD_REGISTER_COMPONENT(ShakeCamera, Behaviour) {
    b.field("cameraOrigin", &ShakeCamera::cameraOrigin);
    b.field("strength", &ShakeCamera::strength);
    b.field("strengthDefault", &ShakeCamera::strengthDefault);
    b.field("decay", &ShakeCamera::decay);
    b.field("shakeTime", &ShakeCamera::shakeTime);
    b.field("shakeTimeDefault", &ShakeCamera::shakeTimeDefault);
    b.field("delay", &ShakeCamera::delay);
    b.field("isShaking", &ShakeCamera::isShaking);
    b.op("StartShake", &ShakeCamera::StartShake);
}

}  // namespace vd
