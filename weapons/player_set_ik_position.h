// Points an archer's arms by holding one bone of its skeleton at a wanted local position.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/skeleton.h"

namespace vd {

class PlayerSetIKPosition : public Behaviour {
    VD_COMPONENT(PlayerSetIKPosition)
  public:
    std::string boneName;
    // Found at start; nullptr when the skeleton has no such bone.
    Bone* bone = nullptr;
    // The bone's wanted local position.
    Vec3 targetPosition;
    Ref<SkeletonAnimation> skeletonAnimation;

    void SetAnimIK(Vec3 pos);
    // Towards the pointer.
    void SetAnimIK();

    void Start() override;

  private:
    void UpdateLocal(SkeletonAnimation& s);
};

}  // namespace vd
