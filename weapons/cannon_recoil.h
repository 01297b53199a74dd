// A cannon's kick: at each shot its barrel jumps back along its own axis and slides home.
#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class CannonRecoil : public Behaviour {
    VD_COMPONENT(CannonRecoil)
  public:
    // The part that kicks; it moves along its parent's x axis, which the aim turns.
    Ref<GameObject> body;
    // How far back it jumps, world units, and the seconds it takes to come home.
    float distance = 0.08f;
    float duration = 0.25f;

    // Jumps back now; a kick during another starts over from the full distance.
    void Kick();

    void Awake() override;
    void Update() override;

  private:
    Vec3 rest_;
    float left_ = 0;  // seconds of the kick still to run
};

}  // namespace vd
