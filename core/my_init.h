// Clears the one-shot flags at start-up and writes the first-start defaults.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class MyInit : public Behaviour {
    VD_COMPONENT(MyInit)
  public:
    void Awake() override;
};

}  // namespace vd
