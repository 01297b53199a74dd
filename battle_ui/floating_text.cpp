/*
 * Animates one pop-up text and keeps it over its battlefield point. SetText stores the point, the
 * look, the time of showing and a size; Update then works out rise, scale and fade afresh from the
 * age, so a pooled copy starts over with the next SetText. Projection comes last and needs the
 * manager and the main camera; without a manager only scale and fade go on.
 */
#include "battle_ui/floating_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "battle_ui/floating_text_manager.h"
#include "platform/render.h"
#include "platform/time.h"

namespace vd {

void FloatingText::SetText(const std::string& text, Color color, Vec2 worldPos, int fontSize) {
    currentPos = worldPos;
    Text* label = floatingText.get();
    if (!label) return;
    label->color = color;
    label->text = text;
    label->fontSize = fontSize == -1 ? defaultFontSize : fontSize;
    shownAt_ = Time::time();
    size_ = sizeByValue ? SizeForMessage(text) : 1;
    // Only a pop-up that Update scales is reset here; others keep the scale they came with.
    if (popScale != 1 || sizeByValue) transform().setLocalScale({size_, size_, 1});
    // A reused copy may still be transparent from its last fade.
    if (CanvasGroup* g = group.get()) g->alpha = 1;
}

float FloatingText::SizeForMessage(const std::string& message) {
    size_t i = 0;
    while (i < message.size() && (message[i] == '-' || message[i] == '+')) ++i;
    // A double, since a long run of digits would overflow an integer.
    double value = 0;
    bool digits = false;
    for (; i < message.size() && std::isdigit(static_cast<unsigned char>(message[i])); ++i) {
        value = value * 10 + (message[i] - '0');
        digits = true;
    }
    if (!digits) return 1;
    // A tenfold hit reads a third bigger.
    const double k = 1 + 0.3 * std::log10(std::max(value, 1.0) / 100);
    // "100" gives 1 and "-1000" gives 1.3; "10" comes to 0.7 and is held at 0.75, and from 10000
    // up it stays 1.6.
    return static_cast<float>(std::clamp(k, 0.75, 1.6));
}

float FloatingText::RiseAfter(float age) const {
    // Halfway through its lifetime it has covered 1 - 0.5 * 0.5 = 0.75 of the distance; without a
    // lifetime it stays put.
    const float u = lifetime > 0 ? std::clamp(age / lifetime, 0.0f, 1.0f) : 0;
    // Rises fast, then slows: the number leaves the hit and stays readable.
    return riseDistance * (1 - (1 - u) * (1 - u));
}

void FloatingText::Update() {
    const float age = Time::time() - shownAt_;
    const float u = lifetime > 0 ? std::clamp(age / lifetime, 0.0f, 1.0f) : 0;
    const float rise = RiseAfter(age);
    if (popScale != 1 || sizeByValue) {
        // With popScale 1.4 the factor runs from 0.5 at age 0 through 0.95 at 0.04 s to 1.4 at
        // 0.08 s, and is back at 1 from 0.22 s on.
        constexpr float kGrow = 0.08f, kSettle = 0.14f;
        float pop = 1;
        if (age < kGrow)
            pop = 0.5f + (popScale - 0.5f) * age / kGrow;
        else if (age < kGrow + kSettle)
            pop = popScale + (1 - popScale) * (age - kGrow) / kSettle;
        const float k = pop * size_;
        transform().setLocalScale({k, k, 1});
    }
    if (CanvasGroup* g = group.get(); g && lifetime > 0)
        g->alpha = u < kFadeFrom ? 1 : std::max(0.0f, 1 - (u - kFadeFrom) / (1 - kFadeFrom));
    // Re-projected every frame: the battlefield camera may have moved or shaken.
    FloatingTextManager* manager = FloatingTextManager::Instance.get();
    if (!manager) return;
    const Vec2 point = currentPos + Vec2{0, rise};
    transform().setPosition(manager->CanvasPoint(point));
    // The UI is drawn where its rectangle says: place the rectangle over the same screen point.
    const Canvas* canvas = manager->myCanvas.get();
    RectTransform* rt = GetComponent<RectTransform>();
    Camera* battleCamera = Camera::main();
    if (!canvas || !rt || !battleCamera) return;
    const Vec3 at = battleCamera->WorldToScreenPoint(Vec3(point));
    Vec2 anchor{};
    if (const GameObject* parent = gameObject()->parentObject())
        if (const auto* prt = parent->GetComponent<RectTransform>()) {
            const Rect r = prt->rect();
            anchor = {r.x + r.width * rt->anchorMin.x, r.y + r.height * rt->anchorMin.y};
        }
    // anchoredPosition counts from the anchor, so the anchor's own place in the parent's rectangle
    // is taken off.
    rt->anchoredPosition = canvas->ScreenToCanvas({at.x, at.y}) - anchor;
}

VD_REGISTER_COMPONENT(FloatingText, Behaviour) {
    b.field("floatingText", &FloatingText::floatingText);
    b.field("defaultFontSize", &FloatingText::defaultFontSize);
    b.field("currentPos", &FloatingText::currentPos);
    b.field("riseDistance", &FloatingText::riseDistance);
    b.field("popScale", &FloatingText::popScale);
    b.field("lifetime", &FloatingText::lifetime);
    b.field("group", &FloatingText::group);
    b.field("sizeByValue", &FloatingText::sizeByValue);
    b.op("SetText", &FloatingText::SetText);
}

}  // namespace vd
