// Start-up on Android: the frame rate and the install-attribution service.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class Analytics : public Behaviour {
    VD_COMPONENT(Analytics)
  public:
    void Awake() override;
};

}  // namespace vd
