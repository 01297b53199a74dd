// Shakes the main camera with decaying random offsets.
#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// Starts a shake `delay` seconds after each activation; the camera returns to rest after.
class ShakeCamera : public Behaviour {
    VD_COMPONENT(ShakeCamera)
  public:
    // Where the camera rests.
    Vec3 cameraOrigin;
    // Largest offset per axis now; shrinks by `decay` every frame of a shake.
    Vec3 strength;
    Vec3 strengthDefault;
    float decay = 0.8f;
    // Seconds of shake left.
    float shakeTime = 1.0f;
    float shakeTimeDefault = 1.0f;
    float delay = 0;
    bool isShaking = false;

    // Starts a shake now, at full strength and length.
    void StartShake();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    Routine ShakeAfterDelay();
};

}  // namespace vd
