// A carrier of the burning effect.
#pragma once

#include "platform/object.h"

namespace vd {

class ICanBurn {
  public:
    virtual ~ICanBurn() = default;
    virtual void Burning(float damage, GameObject* instigator) = 0;
};

}  // namespace vd
