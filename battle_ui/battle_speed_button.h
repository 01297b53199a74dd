// The battle HUD's speed button: x1, x2, x4 in turn, remembered between battles.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

// Lives on the button in the HUD layer, so the chosen speed is in force exactly while the HUD
// shows: from the end of the start banner to victory or defeat, whose panels run at x1.
class BattleSpeedButton : public Behaviour {
    VD_COMPONENT(BattleSpeedButton)
  public:
    Ref<Text> label;

    // The button's click: the next speed.
    void CycleSpeed();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ShowSpeed();
};

}  // namespace vd
