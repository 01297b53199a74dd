// Fade routines for opacity groups and sprite colours, with smooth-step easing.
#pragma once

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace vd {

// Routines for a behaviour to run with StartCoroutine; each ends early, quietly, once its
// target is gone.
class MMFade {
  public:
    // Fades the group's alpha to `targetAlpha` over `duration` seconds of game time.
    static Routine FadeCanvasGroup(Ref<CanvasGroup> group, float duration, float targetAlpha);
    // Fades the renderer's alpha to `color.a` over `duration` seconds; its rgb becomes
    // `color`'s at once.
    static Routine FadeSpriteRenderer(Ref<SpriteRenderer> renderer, float duration, Color color);
};

}  // namespace vd
