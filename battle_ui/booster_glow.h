// How a booster or item button tells that it is ready: a gold glow that pulses, and the
// sound manager's ready sound once when an item becomes ready (a booster's gauge sounds it
// itself); the button's own look dims it while it is not.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

class BoosterGlow : public Behaviour {
    VD_COMPONENT(BoosterGlow)
  public:
    // The button that becomes pressable when ready.
    Ref<Button> button;
    // Its gauge; ready only when full. Empty for buttons without one (battle items).
    Ref<Image> gauge;
    // The halo shown while ready.
    Ref<GameObject> glow;
    // Volume of the ready sound for a button without a gauge.
    float readyVolume = 0.7f;
    // Pulse of the button's scale while ready: from 1 to pulseScale and back.
    float pulseScale = 1.08f;
    float pulsePeriod = 0.8f;

    // Whether the button is pressable and its gauge (if any) full.
    bool IsReady() const;

    void Start() override;
    void Update() override;

  private:
    void Show(bool ready);
    bool wasReady_ = false;
    float readySince_ = 0;
};

}  // namespace vd
