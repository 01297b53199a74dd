// The short "+500" pop-up after a paid video.
#pragma once

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

class GCTextRewarded : public Behaviour {
    VD_COMPONENT(GCTextRewarded)
  public:
    Ref<GameObject> objRewarded;
    Ref<Animator> animTextRewarded;
    Ref<Text> textRewarded;

    void Update() override;
};

}  // namespace vd
