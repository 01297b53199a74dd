// The wall's picture follows its health: cracks appear as the fortress loses it.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace vd {

class FortressDamageLook : public Behaviour {
    VD_COMPONENT(FortressDamageLook)
  public:
    Ref<SpriteRenderer> wall;
    // From intact to most damaged; the health range is split evenly between them.
    std::vector<SpriteRef> states;

    // Picture for a share of health left (1 is full): the first at full health, the last at
    // none or below.
    int StateOf(float healthShare) const;

    void Update() override;
};

}  // namespace vd
