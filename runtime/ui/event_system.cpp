// Hit testing of UI graphics and turning pointer presses into button clicks.
#include <algorithm>

#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "runtime/engine.h"
#include "runtime/ui/scene_context.h"
#include "runtime/ui/screen_size.h"

namespace vd {

namespace runtime::ui {

Vec2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void CallBinding(GameObject* target, const std::string& component, const std::string& op,
                 const Value& arg, const LoadContext& ctx) {
    Component* c = FindComponentByType(target, component);
    if (!c) return;
    std::vector<Value> args;
    if (!arg.isNull()) {
        const Value* obj = arg.isObject() ? arg.find("object") : nullptr;
        args.push_back(obj ? *obj : arg);
    }
    CallOperation(c, op, args, ctx);
}

namespace {

// A graphic with its place in drawing order.
struct Hit {
    Graphic* graphic;
    int order;     // canvas sorting order
    size_t index;  // drawing order inside the canvas
};

bool blockedByGroup(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parentObject())
        for (auto* group : g->GetComponents<CanvasGroup>())
            if (group->enabled() && !group->blocksRaycasts) return true;
    return false;
}

void collect(const GameObject* go, const Canvas* canvas, Vec2 canvasPoint, size_t& index,
             std::vector<Hit>& out) {
    if (!go->activeInHierarchy()) return;
    for (auto* g : go->GetComponents<Graphic>()) {
        ++index;
        if (!g->enabled() || !g->raycastTarget) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt || !rt->rect().Contains(canvasPoint)) continue;
        out.push_back({g, canvas->sortingOrder, index});
    }
    for (const auto& child : go->children()) {
        if (child->GetComponent<Canvas>()) continue;  // nested canvases are walked on their own
        collect(child.get(), canvas, canvasPoint, index, out);
    }
}

struct PointerState {
    Ref<Button> pressed;
    bool installed = false;
};
PointerState& pointer() {
    static PointerState p;
    return p;
}

void processPointer() {
    PointerState& p = pointer();
    if (Input::pointerDown()) p.pressed = EventSystem::ButtonAt(Input::pointerPosition());
    if (Input::pointerUp()) {
        Button* pressed = p.pressed.get();
        p.pressed.reset();
        if (pressed && EventSystem::ButtonAt(Input::pointerPosition()) == pressed) pressed->Click();
    }
}

}  // namespace

// Installs the pointer processing once, after the input sampler.
void InstallEventSystem() {
    PointerState& p = pointer();
    if (p.installed) return;
    p.installed = true;
    auto& e = Engine::Get();
    e.hooks().beforeFrame.push_back(&processPointer);
    e.hooks().onReset.push_back([] { pointer().pressed.reset(); });
}

}  // namespace runtime::ui

namespace EventSystem {

Graphic* GraphicAt(Vec2 screenPoint) {
    std::vector<runtime::ui::Hit> hits;
    // One count over all canvases: of two canvases with the same sorting order, the later one
    // is drawn on top, so its graphics must not compare as drawn first.
    size_t index = 0;
    for (Canvas* canvas : FindObjectsOfType<Canvas>()) {
        if (!canvas->enabled()) continue;
        runtime::ui::collect(canvas->gameObject(), canvas, canvas->ScreenToCanvas(screenPoint),
                             index, hits);
    }
    // Later canvases in sorting order, and later graphics inside one, are drawn on top.
    const runtime::ui::Hit* best = nullptr;
    for (const auto& h : hits) {
        if (runtime::ui::blockedByGroup(h.graphic->gameObject())) continue;
        if (!best || h.order > best->order || (h.order == best->order && h.index >= best->index))
            best = &h;
    }
    return best ? best->graphic : nullptr;
}

Button* ButtonAt(Vec2 screenPoint) {
    Graphic* g = GraphicAt(screenPoint);
    if (!g) return nullptr;
    Button* b = g->gameObject()->GetComponentInParent<Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

bool ScreenRectOf(const GameObject* object, Rect& out) {
    if (!object) return false;
    auto* rt = object->GetComponent<RectTransform>();
    Canvas* canvas = object->GetComponentInParent<Canvas>();
    if (!rt || !canvas) return false;
    Rect r = rt->rect();
    Vec2 mn = canvas->CanvasToScreen(r.min()), mx = canvas->CanvasToScreen(r.max());
    out = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    return true;
}

}  // namespace EventSystem

}  // namespace vd
