// The full-screen black overlay that covers the world map's page changes.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

class BlackScreenUI : public Behaviour {
    VD_COMPONENT(BlackScreenUI)
  public:
    // The overlay of the current scene, set at scene start.
    static Ref<BlackScreenUI> instance;

    Ref<CanvasGroup> canvas;
    Ref<Image> image;

    // Turns the image black and fades the overlay in from transparent over `timer` seconds.
    void Show(float timer);
    // Fades the overlay out from fully black over `timer` seconds.
    void Hide(float timer);
    // Stops any fade and leaves the overlay transparent.
    void Clear();

    void Start() override;

  private:
    // A new fade replaces the running one, so the last call decides where the overlay ends.
    void Fade(float from, float timer, float target);
    Coroutine fade_;
};

}  // namespace vd
