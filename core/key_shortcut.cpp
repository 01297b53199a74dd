#include "core/key_shortcut.h"

#include <algorithm>
#include <vector>

#include "platform/input.h"
#include "platform/render.h"
#include "platform/time.h"

namespace vd {

namespace {

// Keys already spent this frame: a press that opened a panel must not also press the
// panel's own button under the same key.
struct TakenKeys {
    int frame = -1;
    std::vector<std::string> keys;
};

TakenKeys& taken() {
    static TakenKeys t;
    return t;
}

bool Take(const std::string& key) {
    TakenKeys& t = taken();
    if (t.frame != Time::frameCount()) {
        t.frame = Time::frameCount();
        t.keys.clear();
    }
    if (std::find(t.keys.begin(), t.keys.end(), key) != t.keys.end()) return false;
    t.keys.push_back(key);
    return true;
}

}  // namespace

void KeyShortcut::ForgetTakenKeys() {
    taken() = TakenKeys{};
}

bool KeyShortcut::CanPress() const {
    Button* b = button.get();
    if (!b || !b->gameObject()->activeInHierarchy() || !b->IsInteractable()) return false;
    Rect r;
    if (!EventSystem::ScreenRectOf(b->gameObject(), r)) return false;
    // What a pointer at the button's centre would press: it is on the screen (a panel slid
    // away is not) and nothing else lies over it.
    const Vec2 c = r.center();
    if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(Screen::width()) ||
        c.y > static_cast<float>(Screen::height()))
        return false;
    return EventSystem::ButtonAt(c) == b;
}

void KeyShortcut::Update() {
    if (key.empty() || !Input::GetKeyDown(key) || !CanPress() || !Take(key)) return;
    button->Click();
}

void KeyShortcut::LateUpdate() {
    RectTransform* cap = label.get();
    if (!cap) return;
    Button* b = button.get();
    const bool shown = b && b->gameObject()->activeInHierarchy();
    if (cap->gameObject()->activeSelf() != shown) cap->gameObject()->SetActive(shown);
    Rect r;
    Canvas* canvas = cap->gameObject()->GetComponentInParent<Canvas>();
    if (!shown || !canvas || !EventSystem::ScreenRectOf(b->gameObject(), r)) return;
    const Vec2 corner = canvas->ScreenToCanvas({r.x, r.y + r.height});
    cap->anchorMin = cap->anchorMax = {0, 0};
    // Standing a little out of the corner, so the button's own label stays readable.
    constexpr float kOut = 10;
    cap->anchoredPosition =
        corner + Vec2{cap->sizeDelta.x * 0.5f - kOut, -cap->sizeDelta.y * 0.5f + kOut};
}

VD_REGISTER_COMPONENT(KeyShortcut, Behaviour) {
    b.field("key", &KeyShortcut::key);
    b.field("button", &KeyShortcut::button);
    b.field("label", &KeyShortcut::label);
    b.op("CanPress", &KeyShortcut::CanPress);
}

}  // namespace vd
