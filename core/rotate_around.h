// Spins an object about its depth axis by a fixed step per frame.
#pragma once

#include "core/i_listener.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// Turns its object every frame unless the battle stops moving things.
class RotateAround : public Behaviour, public IListener {
    VD_COMPONENT(RotateAround)
  public:
    // Clockwise or counter-clockwise, seen from the camera.
    enum class Type { Clk = 0, CClk = 1 };

    Type rotateType = Type::Clk;
    // Degrees per frame, whatever the frame time.
    float speed = 0.5f;
    bool isStop = false;

    void Update() override;

    // Only the stop-moving pair matters here.
    void IPlay() override {}
    void ISuccess() override {}
    void IPause() override {}
    void IUnPause() override {}
    void IGameOver() override {}
    void IOnRespawn() override {}
    void IOnStopMovingOn() override;
    void IOnStopMovingOff() override;
};

VD_ENUM(RotateAround::Type, {"Clk", 0}, {"CClk", 1})

}  // namespace vd
