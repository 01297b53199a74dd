// Stands in for the home scene's controller until the home scene exists: its one button
// starts the level being played.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class MenuStandIn : public Behaviour {
    VD_COMPONENT(MenuStandIn)
  public:
    // Loads the battle scene of GlobalValue::levelPlaying.
    void Play();
};

}  // namespace vd
