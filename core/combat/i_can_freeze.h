// A carrier of the freezing effect.
#pragma once

#include "platform/object.h"

namespace vd {

class ICanFreeze {
  public:
    virtual ~ICanFreeze() = default;
    virtual void Freeze(GameObject* instigator) = 0;
};

}  // namespace vd
