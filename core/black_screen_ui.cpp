/*
 * Show and Hide both go through Fade, which runs a single coroutine on the canvas group's alpha.
 * The handle in fade_ is the shared state that lets a new fade or Clear stop the previous one.
 */
#include "core/black_screen_ui.h"

#include "core/mm_fade.h"

namespace vd {

Ref<BlackScreenUI> BlackScreenUI::instance;

void BlackScreenUI::Start() {
    instance = this;
    if (!canvas) canvas = GetComponent<CanvasGroup>();
    if (!image) image = GetComponent<Image>();
}

void BlackScreenUI::Fade(float from, float timer, float target) {
    if (!canvas) return;
    // Two running fades would both write alpha, so the old one stops before the starting value is
    // set.
    if (fade_) StopCoroutine(fade_);
    canvas->alpha = from;
    fade_ = StartCoroutine(MMFade::FadeCanvasGroup(canvas, timer, target));
}

void BlackScreenUI::Show(float timer) {
    if (image) image->color = Color{0, 0, 0, 1};
    Fade(0, timer, 1);
}

void BlackScreenUI::Hide(float timer) {
    Fade(1, timer, 0);
}

void BlackScreenUI::Clear() {
    if (fade_) StopCoroutine(fade_);
    // Forgets the stopped coroutine, so the next Fade does not stop it again.
    fade_ = {};
    if (canvas) canvas->alpha = 0;
}

VD_REGISTER_COMPONENT(BlackScreenUI, Behaviour) {
    b.staticField("instance", &BlackScreenUI::instance);
    b.field("canvas", &BlackScreenUI::canvas);
    b.field("image", &BlackScreenUI::image);
    b.op("Show", &BlackScreenUI::Show);
    b.op("Hide", &BlackScreenUI::Hide);
    b.op("Clear", &BlackScreenUI::Clear);
}

}  // namespace vd
