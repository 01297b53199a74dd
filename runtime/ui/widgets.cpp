// Rectangles, canvases, graphics, buttons and sliders.
#include <algorithm>
#include <cmath>

#include "platform/render.h"
#include "platform/ui.h"
#include "runtime/ui/scene_context.h"
#include "runtime/ui/screen_size.h"

namespace vd {

// ---- RectTransform ----

namespace {
// The rectangle children of `go` are laid out in.
Rect parentRectOf(const GameObject* go) {
    // The nearest ancestor with a canvas or a RectTransform decides; plain objects in between are
    // skipped. Where one object has both, the canvas wins.
    for (const GameObject* p = go->parentObject(); p; p = p->parentObject()) {
        if (auto* c = p->GetComponent<Canvas>()) return c->rect();
        if (auto* r = p->GetComponent<RectTransform>()) return r->rect();
    }
    if (auto* c = go->GetComponent<Canvas>()) return c->rect();
    Vec2 s = runtime::ui::ScreenSize();
    return {0, 0, s.x, s.y};
}
}  // namespace

// Works up through the parents on every call and caches nothing, so a changed anchor or screen
// size shows at once. Example: in a parent 100 wide at x 0, anchors 0 and 1, pivot 0.5, sizeDelta
// -20 and no offset give width 80, pivot at 50 and x 10.
Rect RectTransform::rect() const {
    if (auto* c = gameObject()->GetComponent<Canvas>()) return c->rect();
    Rect p = parentRectOf(gameObject());
    Vec2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vec2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    // With equal anchors sizeDelta is the size itself; with anchors apart it is added to the
    // stretch between them.
    Vec2 size = (aMax - aMin) + sizeDelta;
    Vec2 pivotPos{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                  aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    return {pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
}

VD_REGISTER_COMPONENT(RectTransform, Component) {
    b.field("anchorMin", &RectTransform::anchorMin);
    b.field("anchorMax", &RectTransform::anchorMax);
    b.field("pivot", &RectTransform::pivot);
    b.field("anchoredPosition", &RectTransform::anchoredPosition);
    b.field("sizeDelta", &RectTransform::sizeDelta);
}

// ---- Canvas ----

namespace runtime::ui {
// Defined in event_system.cpp and declared by hand here, so a changed parameter list would surface
// only when linking.
void InstallEventSystem();
}

// Every canvas asks for this; the installed flag turns the later calls into no-ops, so a press is
// not processed twice per frame.
void Canvas::Awake() {
    runtime::ui::InstallEventSystem();
}

float Canvas::scaleFactor() const {
    Vec2 s = runtime::ui::ScreenSize();
    // The logarithms below need positive ratios and rect() divides by the result, so an unset
    // reference or an empty screen counts as unscaled.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || s.x <= 0 || s.y <= 0) return 1;
    // Blend in log space so that a wide and a tall screen are treated alike.
    float w = std::log2(s.x / referenceResolution.x);
    float h = std::log2(s.y / referenceResolution.y);
    // Example: reference 1000 x 1000 on a 2000 x 500 screen gives w = 1 and h = -1; a match of 0.5
    // blends them to 0 and the factor to 1, where averaging the ratios 2 and 0.5 would give 1.25.
    return std::exp2(w + (h - w) * Mathf::Clamp01(matchWidthOrHeight));
}

Rect Canvas::rect() const {
    Vec2 s = runtime::ui::ScreenSize();
    float f = scaleFactor();
    return {0, 0, s.x / f, s.y / f};
}

// Both spaces share their origin, so scaling alone converts, and ScreenToCanvas is the exact
// reverse.
Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    return p * scaleFactor();
}
Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    return p / scaleFactor();
}

VD_REGISTER_COMPONENT(Canvas, Behaviour) {
    b.field("referenceResolution", &Canvas::referenceResolution);
    b.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    b.field("renderMode", &Canvas::renderMode);
    b.field("worldCamera", &Canvas::worldCamera);
    b.field("planeDistance", &Canvas::planeDistance);
    b.field("sortingOrder", &Canvas::sortingOrder);
}

VD_REGISTER_COMPONENT(CanvasGroup, Behaviour) {
    b.field("alpha", &CanvasGroup::alpha);
    b.field("interactable", &CanvasGroup::interactable);
    b.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

// ---- graphics ----

VD_REGISTER_COMPONENT(Graphic, Behaviour) {
    b.field("color", &Graphic::color);
    b.field("raycastTarget", &Graphic::raycastTarget);
}

VD_REGISTER_COMPONENT(Image, Graphic) {
    b.field("sprite", &Image::sprite);
    b.field("type", &Image::imageType);
    b.field("fillAmount", &Image::fillAmount);
    b.field("preserveAspect", &Image::preserveAspect);
}

// Not a Graphic, so hit testing, which collects graphics only, passes it over.
VD_REGISTER_COMPONENT(Outline, Behaviour) {
    b.field("effectColor", &Outline::effectColor);
    b.field("effectDistance", &Outline::effectDistance);
}

VD_REGISTER_COMPONENT(Text, Graphic) {
    b.field("text", &Text::text);
    b.field("fontSize", &Text::fontSize);
    b.field("alignment", &Text::alignment);
    b.field("font", &Text::font);
}

// ---- Button ----

void ClickBinding::Declare(TypeBuilder<ClickBinding>& b) {
    // Click hands these four to CallBinding. A null arg calls the operation without arguments, and
    // an object with an "object" member passes that member alone.
    b.field("target", &ClickBinding::target);
    b.field("component", &ClickBinding::component);
    b.field("op", &ClickBinding::op);
    b.field("arg", &ClickBinding::arg);
}

// One enabled group that is not interactable, on the button or anywhere above it, is enough to
// switch it off. ButtonAt asks at press and again at release, so a change in between cancels the
// click.
bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const GameObject* g = gameObject(); g; g = g->parentObject())
        for (auto* group : g->GetComponents<CanvasGroup>())
            if (group->enabled() && !group->interactable) return false;
    return true;
}

// Does not ask IsInteractable: the pointer path has done so through ButtonAt, while direct calls
// and the "Click" operation run the bindings regardless.
void Button::Click() {
    runtime::ui::SceneContext ctx;
    // Bindings may change the scene; keep what we need by value.
    std::vector<ClickBinding> bindings = onClick;
    auto listeners = listeners_;
    for (const ClickBinding& bnd : bindings)
        runtime::ui::CallBinding(bnd.target.get(), bnd.component, bnd.op, bnd.arg, ctx);
    for (auto& fn : listeners) fn();
}

VD_REGISTER_COMPONENT(Button, Behaviour) {
    b.field("interactable", &Button::interactable);
    b.field("onClick", &Button::onClick);
    b.op("Click", &Button::Click);
}

// ---- Slider ----

// The range is applied on reading: data sets "value" before or after "maxValue" and
// "wholeNumbers" in whatever order the file lists them, and game code may widen the range
// after setting the value.
void Slider::setValue(float v) {
    value_ = v;
}

float Slider::value() const {
    // Clamping needs ordered bounds, and data may give them reversed.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float v = Mathf::Clamp(value_, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Reversed bounds still give 0 at minValue and 1 at maxValue, as both differences change sign.
    // Example: 15 in 10 to 20 gives 0.5.
    return (value() - minValue) / (maxValue - minValue);
}

VD_REGISTER_COMPONENT(Slider, Behaviour) {
    b.field("minValue", &Slider::minValue);
    b.field("maxValue", &Slider::maxValue);
    b.field("wholeNumbers", &Slider::wholeNumbers);
    b.field("interactable", &Slider::interactable);
    b.field("fillRect", &Slider::fillRect);
    b.property("value", &Slider::value, &Slider::setValue);
}

}  // namespace vd
