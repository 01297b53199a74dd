/*
 * Keeps a highlighted level for the keyboard and draws a frame around it. Update first makes sure
 * the highlight is on a playable level of the shown page, then applies the keys; LateUpdate fits
 * the frame to the result. The list of levels is rebuilt on each use, so page turns and unlocks
 * need no notification.
 */
#include "meta/level_highlight.h"

#include <algorithm>

#include "platform/input.h"

namespace vd {

namespace {

Button* ButtonOf(Level* l) {
    return l ? l->GetComponent<Button>() : nullptr;
}

// Null is accepted: ButtonOf then returns null and the test stops before l is used.
bool Playable(Level* l) {
    Button* b = ButtonOf(l);
    return b && l->gameObject()->activeInHierarchy() && b->IsInteractable();
}

}  // namespace

std::vector<Level*> LevelHighlight::PageLevels() const {
    std::vector<Level*> out;
    MapControllerUI* m = map.get();
    if (!m || !m->BlockLevel) return out;
    Transform& pages = m->BlockLevel->gameObject()->transform();
    // Pages are the children of BlockLevel, indexed by currentPos. An empty list makes Move do
    // nothing and Update drop the highlight.
    if (m->currentPos < 0 || m->currentPos >= pages.childCount()) return out;
    GameObject* page = pages.GetChild(m->currentPos)->gameObject();
    for (Level* l : page->GetComponentsInChildren<Level>())
        if (Playable(l)) out.push_back(l);
    // Move steps through this order and Update takes the last entry as the newest level.
    std::sort(out.begin(), out.end(), [](Level* a, Level* b) { return a->level < b->level; });
    return out;
}

void LevelHighlight::Move(int step) {
    std::vector<Level*> levels = PageLevels();
    if (levels.empty()) return;
    auto at = std::find(levels.begin(), levels.end(), highlighted.get());
    // A highlight missing from the list counts as the first entry.
    const int i = at == levels.end() ? 0 : static_cast<int>(at - levels.begin());
    // The ends do not wrap: on the last of 5 levels, index 4, a step of 1 stays at 4.
    highlighted = levels[std::clamp(i + step, 0, static_cast<int>(levels.size()) - 1)];
}

void LevelHighlight::Open() {
    Button* b = ButtonOf(highlighted.get());
    Rect r;
    // Playable comes first because it proves that b is not null.
    if (!Playable(highlighted.get()) || !EventSystem::ScreenRectOf(b->gameObject(), r)) return;
    // What a pointer on the level would press: nothing lies over it, no page is turning.
    if (map && !map->allowPressButton) return;
    if (EventSystem::ButtonAt(r.center()) == b) b->Click();
}

void LevelHighlight::Update() {
    std::vector<Level*> levels = PageLevels();
    // Also catches a highlighted level that is no longer playable.
    if (std::find(levels.begin(), levels.end(), highlighted.get()) == levels.end()) {
        // A page just shown: its newest playable level, the one to play next when it is here.
        highlighted = levels.empty() ? nullptr : levels.back();
    }
    if (Input::GetKeyDown("Down")) Move(1);
    if (Input::GetKeyDown("Up")) Move(-1);
    if (Input::GetKeyDown("Return") || Input::GetKeyDown("Keypad Enter")) Open();
}

void LevelHighlight::LateUpdate() {
    RectTransform* f = frame.get();
    if (!f) return;
    Level* l = highlighted.get();
    Rect r;
    Canvas* canvas = f->gameObject()->GetComponentInParent<Canvas>();
    // ScreenRectOf fills r, which is read below only when shown is true.
    const bool shown = l && canvas && l->gameObject()->activeInHierarchy() &&
                       EventSystem::ScreenRectOf(l->gameObject(), r);
    if (f->gameObject()->activeSelf() != shown) f->gameObject()->SetActive(shown);
    if (!shown) return;
    const Vec2 lo = canvas->ScreenToCanvas(r.min()), hi = canvas->ScreenToCanvas(r.max());
    // Both anchors sit in the parent's lower left corner, so the position is measured from there,
    // as the converted corners are.
    f->anchorMin = f->anchorMax = {0, 0};
    f->anchoredPosition = (lo + hi) * 0.5f;
    // The margin counts on both sides: a button 100 units wide gets a frame of 128 with a margin
    // of 14.
    f->sizeDelta = Vec2{hi.x - lo.x + 2 * margin, hi.y - lo.y + 2 * margin};
}

VD_REGISTER_COMPONENT(LevelHighlight, Behaviour) {
    b.field("map", &LevelHighlight::map);
    b.field("frame", &LevelHighlight::frame);
    b.field("margin", &LevelHighlight::margin);
    b.field("highlighted", &LevelHighlight::highlighted);
    b.op("Move", &LevelHighlight::Move);
    b.op("Open", &LevelHighlight::Open);
}

}  // namespace vd
