/*
 * Turns the object by a fixed step in each Update until the stop-moving callback sets isStop; the
 * matching off callback lets it go on.
 */
#include "core/rotate_around.h"

#include <cmath>

namespace vd {

void RotateAround::Update() {
    if (isStop) return;
    // Direction comes from rotateType alone: a speed of -2 with Clk still gives -2 degrees.
    const float step = std::fabs(speed);
    transform().Rotate({0, 0, rotateType == Type::Clk ? -step : step});
}

void RotateAround::IOnStopMovingOn() {
    isStop = true;
}
void RotateAround::IOnStopMovingOff() {
    isStop = false;
}

VD_REGISTER_COMPONENT(RotateAround, Behaviour) {
    b.field("rotateType", &RotateAround::rotateType);
    b.field("speed", &RotateAround::speed);
    b.field("isStop", &RotateAround::isStop);
    DeclareListenerOps(b);
}

}  // namespace vd
