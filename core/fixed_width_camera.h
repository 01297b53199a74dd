// Keeps the visible world width the same on every screen shape.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace vd {

// Sizes its camera once, at scene start.
class FixedWidthCamera : public Behaviour {
    VD_COMPONENT(FixedWidthCamera)
  public:
    Ref<Camera> myCamera;
    // Half of the visible width in world units.
    float sizeSort = 9;

    void Start() override;
};

}  // namespace vd
