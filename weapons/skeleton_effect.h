// An effect that plays one skeleton animation and hides itself after a while.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/skeleton.h"

namespace vd {

class SkeletonEffect : public Behaviour {
    VD_COMPONENT(SkeletonEffect)
  public:
    std::string animationName = "Fx3";
    float disableTime = 1.0f;
    // The skeleton on the same object; the effect only hides itself without one.
    Ref<SkeletonAnimation> skeleton;

    void DisableCo();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace vd
