// The splash scene's loader: waits, then loads the first real scene in the background.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class FlashScene : public Behaviour {
    VD_COMPONENT(FlashScene)
  public:
    std::string sceneLoad = "scene name";
    // Seconds of game time before the load starts.
    float delay = 2.0f;

    void Start() override;

  private:
    Routine LoadCo();
};

}  // namespace vd
