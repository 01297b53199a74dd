#include "core/mm_fade.h"

#include "platform/time.h"

namespace vd {

namespace {
float SmoothStep(float from, float to, float t) {
    t = Mathf::Clamp01(t);
    const float s = t * t * (3 - 2 * t);
    return from + (to - from) * s;
}

// Share of the fade one frame adds; a fade of no length ends on the next frame.
float Progress(float duration) {
    return duration > 0 ? Time::deltaTime() / duration : 1.0f;
}
}  // namespace

// Coroutines: by-value parameters only, and no temporaries alive across a co_await.
Routine MMFade::FadeCanvasGroup(Ref<CanvasGroup> group, float duration, float targetAlpha) {
    if (!group) co_return;
    const float from = group->alpha;
    float t = 0;
    while (t < 1) {
        if (!group) co_return;
        group->alpha = SmoothStep(from, targetAlpha, t);
        t += Progress(duration);
        co_await NextFrame{};
    }
    if (!group) co_return;
    group->alpha = targetAlpha;
}

Routine MMFade::FadeSpriteRenderer(Ref<SpriteRenderer> renderer, float duration, Color color) {
    if (!renderer) co_return;
    const float from = renderer->color.a;
    float t = 0;
    while (t < 1) {
        if (!renderer) co_return;
        renderer->color = {color.r, color.g, color.b, SmoothStep(from, color.a, t)};
        t += Progress(duration);
        co_await NextFrame{};
    }
    if (!renderer) co_return;
    renderer->color = color;
}

}  // namespace vd
