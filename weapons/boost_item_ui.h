// The battle-item panel: four single-use items that switch the archers' shot for a while
// (two or three arrows, poison or freezing arrows), with their countdowns and the panel's
// toggle and automatic hide.
#pragma once

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

class BoostItemUI : public Behaviour {
    VD_COMPONENT(BoostItemUI)
  public:
    Ref<Text> DA_remainTxt, TA_remainTxt, PA_remainTxt, FA_remainTxt;
    Ref<Button> DA_Button, TA_Button, PA_Button, FA_Button;
    Ref<GameObject> DA_Icon, TA_Icon, PA_Icon, FA_Icon;
    Ref<Text> DA_timerTxt, TA_timerTxt, PA_timerTxt, FA_timerTxt;
    int DA_Time = 25;
    int TA_Time = 20;
    int PA_Time = 35;
    int FA_Time = 30;
    float DA_TimeCounter = 0, TA_TimeCounter = 0, PA_TimeCounter = 0, FA_TimeCounter = 0;
    Ref<Animator> boostItemAnim;
    Ref<Animator> boostButtonAnim;
    float boostItemautoHide = 3.0f;
    Ref<GameObject> activeIcons;
    Ref<GameObject> objTuorial;
    Ref<GameObject> objTutorialImge;
    Ref<GameObject> objMenuPause, objMenuPotions, objMenuExtra, objMenuLegendary;
    float volumeUseBoost = 0.6f;
    Coroutine DoubleArrowTimerCoDo;
    Coroutine BoostItemHideCoDo;

    void ActiveDoubleArror();
    void ActiveTripleArrow();
    void ActivePoisonArrow();
    void ActiveFrezzeArrow();
    // The panel's toggle button.
    void BoostItem();
    void HideBoostPanel();
    void RunTimerAutoHideBoostPanel();

    void Start() override;
    void Update() override;

  private:
    enum Item { DOUBLE_ARROW, TRIPLE_ARROW, POISON_ARROW, FREEZE_ARROW };
    Routine CountdownCo(int item);
    Routine AutoHideCo();
    void Spend(int item);
    void RefreshButton(int item);
    void End(int item);
};

}  // namespace vd
