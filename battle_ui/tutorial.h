// A hint overlay: comes up after a delay, stops the game until a tap, then goes for good.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

class Tutorial : public Behaviour {
    VD_COMPONENT(Tutorial)
  public:
    // Its opacity shows or hides the overlay.
    Ref<CanvasGroup> canvasG;
    Ref<Text> textTutorial;
    // The hint itself; a tap counts only while it is shown.
    Ref<GameObject> objTutorial;
    // Seconds of game time before the hint comes up.
    float timeDelay = 12;
    bool canTotorial = true;
    // Name of the scene it runs in.
    std::string nameLv;
    // Shown once per player: a tap on it marks the battle's hint seen, and later battles
    // skip it.
    bool showOnce = false;

    void ShowTutorial();

    void Start() override;
    void Update() override;
};

}  // namespace vd
