// Hides an animated effect once its clip has played, with a random scale and sprite.
#pragma once

#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace vd {

// Restarts on every activation, so pooled effects hide again after each use.
class AnimDisableAuto : public Behaviour {
    VD_COMPONENT(AnimDisableAuto)
  public:
    // Animator that plays the clip; the object's own when empty.
    Ref<Animator> anim;
    // Clip whose length is the effect's lifetime.
    std::string clipName = "clipTrigger";
    // Range of the random scale.
    Vec2 minScale{0.5f, 0.5f};
    Vec2 maxScale{1, 1};
    // Candidates for a random look, given to SpriteRandom.
    std::vector<SpriteRef> RandomSprite;
    Ref<SpriteRenderer> SpriteRandom;
    // Scale on creation; its depth is kept.
    Vec3 oriSize;

    void Awake() override;
    void OnEnable() override;

  private:
    void Disable();
};

}  // namespace vd
