// A carrier of the shocking effect.
#pragma once

#include "platform/object.h"

namespace vd {

class ICanShock {
  public:
    virtual ~ICanShock() = default;
    virtual void Shoking(float damage, GameObject* instigator) = 0;
};

}  // namespace vd
