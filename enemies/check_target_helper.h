// Tells whether anything of a layer stands ahead of a point, inside a fan of line casts.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace vd {

class CheckTargetHelper : public Behaviour {
    VD_COMPONENT(CheckTargetHelper)
  public:
    float detectDistance = 5;
    // Height of the segment the lines end on.
    float width = 5;
    LayerMask targetLayer;
    // The fan has numberLineCheck + 1 lines.
    int numberLineCheck = 5;
    // Start of every line; its up axis orients the segment.
    Ref<GameObject> checkPoint;
    int dir = 1;
    Vec3 limitUp;

    // `direction` 1 looks to the right, anything else to the left.
    bool CheckTarget(int direction);
    bool CheckTargetManual(int direction, float customDistance);
};

}  // namespace vd
