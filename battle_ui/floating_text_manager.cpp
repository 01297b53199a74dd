#include "battle_ui/floating_text_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "battle_ui/floating_text.h"
#include "core/spawn_system_helper.h"
#include "platform/time.h"
#include "platform/trace.h"

namespace vd {

Ref<FloatingTextManager> FloatingTextManager::Instance;

namespace {

// Places around the hit, in columns (beside the widest number) and rows (a line high), each
// odd column half a row down, as cells of a honeycomb.
std::vector<Vec2> Places() {
    std::vector<Vec2> places;
    for (int column = -2; column <= 2; ++column)
        for (float row = column % 2 ? -2.5f : -3.0f; row <= 3; ++row)
            places.push_back({static_cast<float>(column), row});
    return places;
}

}  // namespace

void FloatingTextManager::Awake() {
    Instance = this;
    // Enemies and weapons send their numbers through core's link.
    FloatingTextLink::Attach(this);
}

Vec3 FloatingTextManager::CanvasPoint(Vec2 worldPoint) {
    Canvas* canvas = myCanvas.get();
    myCamera = canvas ? canvas->worldCamera.get() : nullptr;
    Camera* battleCamera = Camera::main();
    if (!battleCamera) return Vec3(worldPoint);
    const Vec3 screen = battleCamera->WorldToScreenPoint(Vec3(worldPoint));
    Camera* canvasCamera = myCamera.get();
    // A canvas drawn over the screen without a camera lays out in screen pixels.
    if (!canvasCamera) return {screen.x, screen.y, 0};
    return canvasCamera->ScreenToWorldPoint({screen.x, screen.y, canvas->planeDistance});
}

void FloatingTextManager::ShowText(const std::string& message, Vec2 localOffset, Color textColor,
                                   Vec2 ownerPosition, int fontSize) {
    if (!FloatingText) return;
    GameObject* popup = SpawnSystemHelper::GetNextObject(FloatingText.get(), false);
    // A template the pool never preloaded gives nothing to show.
    if (!popup) return;
    const Vec2 w = SpreadPoint(message, localOffset + ownerPosition);
    const Vec3 at = CanvasPoint(w);
    if (GameObject* parent = FloatTextParent.get())
        popup->transform().SetParent(&parent->transform());
    popup->transform().setPosition(at);
    if (auto* text = popup->GetComponent<vd::FloatingText>()) {
        text->SetText(message, textColor, w, fontSize);
        // A pooled copy taken again is no longer where it was.
        std::erase_if(recent_, [text](const Recent& r) { return r.text.get() == text; });
        recent_.push_back({Ref<vd::FloatingText>(text), w, TextBox(message), Time::time()});
    }
    popup->SetActive(true);
    if (Trace::Active())
        Trace::Emit(
            "text",
            Value::Object().set("message", message).set("color", Codec<Color>::save(textColor)));
}

const vd::FloatingText* FloatingTextManager::Look() const {
    const GameObject* shape = FloatingText.get();
    return shape ? shape->GetComponent<vd::FloatingText>() : nullptr;
}

Vec2 FloatingTextManager::TextBox(const std::string& message) const {
    const vd::FloatingText* look = Look();
    // At its popped size, the biggest it draws.
    const float k =
        vd::FloatingText::SizeForMessage(message) * (look ? std::max(1.0f, look->popScale) : 1);
    return {static_cast<float>(message.size()) * spreadCharSize.x * k, spreadCharSize.y * k};
}

bool FloatingTextManager::PlaceBounds(Vec2 own, float rise, Vec2& lo, Vec2& hi) const {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Canvas* canvas = myCanvas.get();
    const float bar = canvas ? topBarHeight * canvas->scaleFactor() : 0;
    const float width = static_cast<float>(camera->pixelWidth());
    const float height = static_cast<float>(camera->pixelHeight());
    const Vec3 a = camera->ScreenToWorldPoint({0, 0, 0});
    const Vec3 b = camera->ScreenToWorldPoint({width, std::max(0.0f, height - bar), 0});
    // Half a character off the sides, as between numbers.
    const Vec2 margin = own / 2 + Vec2{spreadCharSize.x / 2, 0};
    lo = {std::min(a.x, b.x) + margin.x, std::min(a.y, b.y) + margin.y};
    hi = {std::max(a.x, b.x) - margin.x, std::max(a.y, b.y) - margin.y - rise};
    // A screen too small for the number: its middle.
    if (lo.x > hi.x) lo.x = hi.x = (lo.x + hi.x) / 2;
    if (lo.y > hi.y) lo.y = hi.y = (lo.y + hi.y) / 2;
    return true;
}

Vec2 FloatingTextManager::SpreadPoint(const std::string& message, Vec2 hitPoint) {
    const float now = Time::time();
    const vd::FloatingText* look = Look();
    // Recent numbers are kept clear of until they start to fade.
    const float opaque = look && look->lifetime > 0 ? look->OpaqueTime() : spreadTime;
    std::erase_if(recent_, [&](const Recent& r) {
        const vd::FloatingText* t = r.text.get();
        return !t || !t->gameObject()->activeInHierarchy() || now - r.shownAt >= opaque;
    });
    const Vec2 own = TextBox(message);
    // Over a crowd at the edge of the screen, numbers are kept on it and off the HUD's bar:
    // the hit's place is pulled inside, and the places tried beside it stay inside too.
    Vec2 lo, hi;
    const bool bounded = PlaceBounds(own, look ? look->RiseAfter(opaque) : 0, lo, hi);
    if (bounded)
        hitPoint = {std::clamp(hitPoint.x, lo.x, hi.x), std::clamp(hitPoint.y, lo.y, hi.y)};
    auto inside = [&](Vec2 at) {
        return !bounded || (at.x >= lo.x && at.x <= hi.x && at.y >= lo.y && at.y <= hi.y);
    };
    // Columns clear the widest number beside this one; rows the tallest of all.
    Vec2 biggest{0, own.y};
    for (const Recent& r : recent_)
        biggest = {std::max(biggest.x, r.box.x), std::max(biggest.y, r.box.y)};
    // Half a character between numbers side by side.
    const float gap = spreadCharSize.x / 2;
    const Vec2 step{(own.x + biggest.x) / 2 + gap, biggest.y};
    // A recent number rises ahead of this one, but ever less so: clear of it are places beside
    // it, above where it is now, or so far below that it is still ahead when it fades.
    auto conflicts = [&](Vec2 at) {
        int n = 0;
        for (const Recent& r : recent_) {
            const float age = now - r.shownAt;
            const float risen = look ? look->RiseAfter(age) : 0;
            const float ahead = look ? look->RiseAfter(opaque) - look->RiseAfter(opaque - age) : 0;
            const bool beside = std::abs(at.x - r.at.x) >= (own.x + r.box.x) / 2 + gap;
            const bool above = at.y - own.y / 2 >= r.at.y + risen + r.box.y / 2;
            const bool below = at.y + own.y / 2 <= r.at.y - r.box.y / 2 + ahead;
            n += !beside && !above && !below;
        }
        return n;
    };
    // The nearest place clear of all, a lower one before a higher one as far: the older
    // numbers are above. In a hail of hits with none clear, the least crowded.
    static const std::vector<Vec2> kPlaces = Places();
    std::vector<std::pair<float, Vec2>> tries;
    for (const Vec2& place : kPlaces) {
        const Vec2 offset{place.x * step.x, place.y * step.y};
        tries.push_back({offset.magnitude() + (place.y > 0 ? 1e-3f : 0), hitPoint + offset});
    }
    std::sort(tries.begin(), tries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    Vec2 best = hitPoint;
    int fewest = -1;
    for (const auto& [distance, at] : tries) {
        if (!inside(at)) continue;
        const int n = conflicts(at);
        if (fewest < 0 || n < fewest) best = at, fewest = n;
        if (n == 0) break;
    }
    return best;
}

void FloatingTextManager::ShowText(const FloatingTextParameter& para, Vec2 ownerPosition) {
    ShowText(para.message, para.localTextOffset, para.textColor, ownerPosition, para.fontSize);
}

VD_REGISTER_COMPONENT(FloatingTextManager, Behaviour) {
    using C = FloatingTextManager;
    b.staticField("Instance", &C::Instance);
    b.field("FloatingText", &C::FloatingText);
    b.field("myCamera", &C::myCamera);
    b.field("myCanvas", &C::myCanvas);
    b.field("FloatTextParent", &C::FloatTextParent);
    b.field("spreadTime", &C::spreadTime);
    b.field("spreadCharSize", &C::spreadCharSize);
    b.field("topBarHeight", &C::topBarHeight);
    b.op("ShowText",
         static_cast<void (C::*)(const std::string&, Vec2, Color, Vec2, int)>(&C::ShowText));
    b.op("ShowText", static_cast<void (C::*)(const FloatingTextParameter&, Vec2)>(&C::ShowText));
    b.op("CanvasPoint", &C::CanvasPoint);
}

}  // namespace vd
