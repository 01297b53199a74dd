// The victory panel's stars: awarded by the fortress health left, shown one by one, stored.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// On the victory panel; its routine runs the first time the panel is shown, and again if
// hiding the panel cut it short.
class Menu_Victory : public Behaviour {
    VD_COMPONENT(Menu_Victory)
  public:
    // The panel's buttons, shown once the stars are stored.
    Ref<GameObject> ObjButtons;
    Ref<GameObject> Star1;
    Ref<GameObject> Star2;
    Ref<GameObject> Star3;
    int starsNumber = 0;

    void Awake() override;
    void OnEnable() override;

  private:
    Routine ShowStarsCo();

    Coroutine routine_;
    bool done_ = false;  // the stars are stored and the buttons shown
};

}  // namespace vd
