// Parallax scrolling of up to three background layers.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace vd {

// Shifts the layers' texture offsets by time or by how far the camera has moved.
class BackGroundControllerX : public Behaviour {
    VD_COMPONENT(BackGroundControllerX)
  public:
    // When to step: on each physics step or on each frame.
    enum class Follow { FixedUpdate = 0, Update = 1 };

    // Scroll by time instead of following the camera.
    bool autoScrolling = true;
    // Scroll units per second when scrolling by time.
    float autoScrollingSpeed = 1.0f;
    Follow timeBase = Follow::FixedUpdate;
    // Each layer may be left empty.
    Ref<BackgroundRenderer> Background;
    Ref<BackgroundRenderer> Midground;
    Ref<BackgroundRenderer> Forceground;
    // Share of the scroll position each layer moves by.
    float speedBG = 0.1f;
    float speedMG = 0.2f;
    float speedFG = 0.3f;
    // The followed camera: the main camera at scene start.
    Ref<Camera> target;
    // Camera x at scene start.
    float startPosX = 0;
    // Scroll position.
    float x = 0;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

  private:
    void Scroll(float stepTime);
};

VD_ENUM(BackGroundControllerX::Follow, {"FixedUpdate", 0}, {"Update", 1})

}  // namespace vd
