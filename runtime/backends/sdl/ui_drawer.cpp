#include "runtime/backends/sdl/ui_drawer.h"

#include <algorithm>
#include <vector>

#include "platform/input.h"
#include "platform/ui.h"
#include "runtime/backends/sdl/particle_look.h"

namespace vd::runtime::sdl {

namespace {

struct Pointer {
    Button* hovered = nullptr;
    bool held = false;
};

struct Walk {
    DrawContext& ctx;
    const Canvas& canvas;
    Pointer pointer;
};

Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Lighter(Color c, float k) {
    return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// Brightness of a button that cannot be pressed, and of everything drawn on it.
constexpr float kDimmed = 0.45f;

// The look a button gives its image: dimmed when it cannot be pressed, lighter under the
// pointer, darker while held.
Color ButtonTint(const Button* b, Color c, const Pointer& p) {
    if (!b) return c;
    if (!b->IsInteractable()) return {c.r * kDimmed, c.g * kDimmed, c.b * kDimmed, c.a * 0.9f};
    if (p.hovered == b) return p.held ? Scaled(c, 0.78f) : Lighter(c, 0.18f);
    return c;
}

TextPlacement PlacementOf(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1 - static_cast<float>(i / 3) * 0.5f};
}

// Logical pixels of a canvas rectangle, scaled about its pivot by the objects' own scales
// (the pop of floating texts and of pulsing buttons).
void ScreenRect(const Canvas& canvas, const GameObject* go, const RectTransform& rt, Vec2& mn,
                Vec2& mx) {
    Rect r = rt.rect();
    Vec2 scale{1, 1};
    for (const GameObject* g = go; g && g != canvas.gameObject(); g = g->parentObject()) {
        Vec3 s = g->transform().localScale();
        scale = {scale.x * s.x, scale.y * s.y};
    }
    const Vec2 pivot{r.x + r.width * rt.pivot.x, r.y + r.height * rt.pivot.y};
    Vec2 a = pivot + Vec2{(r.x - pivot.x) * scale.x, (r.y - pivot.y) * scale.y};
    Vec2 b =
        pivot + Vec2{(r.x + r.width - pivot.x) * scale.x, (r.y + r.height - pivot.y) * scale.y};
    mn = canvas.CanvasToScreen({std::min(a.x, b.x), std::min(a.y, b.y)});
    mx = canvas.CanvasToScreen({std::max(a.x, b.x), std::max(a.y, b.y)});
    // A gauge's fill shows its slider's value as a share of its width.
    if (const GameObject* parent = go->parentObject())
        if (auto* s = parent->GetComponent<Slider>(); s && s->fillRect.get() == &rt)
            mx.x = mn.x + (mx.x - mn.x) * std::clamp(s->normalizedValue(), 0.0f, 1.0f);
}

// Nine pieces: the corners keep their pixels, the edges stretch along, the middle both ways.
// The sprite's border is in image pixels, drawn at one canvas unit each.
void DrawSliced(Walk& w, const Sprite& sprite, Vec2 mn, Vec2 mx, Color c) {
    const float unit = w.canvas.scaleFactor();  // logical pixels per canvas unit
    const float ppu = sprite.pixelsPerUnit * unit * w.ctx.letterbox.scale;
    const AtlasSprite* a = w.ctx.atlas.Get(sprite, ppu);
    if (!a || a->width <= 0 || a->height <= 0) {
        w.ctx.missingArt.insert(sprite.name);
        w.ctx.Outline(mn, mx, 3, c);
        return;
    }
    // Vector sprites rasterise with a thin clear margin around their shapes; the pieces are
    // cut from the picture inside it.
    const float contentW = std::min(a->width, sprite.size.x * a->pixelsPerUnit);
    const float contentH = std::min(a->height, sprite.size.y * a->pixelsPerUnit);
    const float marginU = (a->width - contentW) * 0.5f / a->width;
    const float marginV = (a->height - contentH) * 0.5f / a->height;
    // A rectangle smaller than two borders shrinks its corners to fit.
    float edge = sprite.border * unit;
    edge = std::min({edge, (mx.x - mn.x) * 0.5f, (mx.y - mn.y) * 0.5f});
    const float imageW = sprite.size.x * sprite.pixelsPerUnit;
    const float imageH = sprite.size.y * sprite.pixelsPerUnit;
    const float bu = imageW > 0 ? sprite.border / imageW * contentW / a->width : 0;
    const float bv = imageH > 0 ? sprite.border / imageH * contentH / a->height : 0;
    const float xs[4] = {mn.x, mn.x + edge, mx.x - edge, mx.x};
    const float ys[4] = {mx.y, mx.y - edge, mn.y + edge, mn.y};  // top to bottom
    const float us[4] = {marginU, marginU + bu, 1 - marginU - bu, 1 - marginU};
    const float vs[4] = {marginV, marginV + bv, 1 - marginV - bv, 1 - marginV};
    auto uvAt = [&](float u, float v) {
        const SDL_FPoint top{a->uv[0].x + (a->uv[1].x - a->uv[0].x) * u, a->uv[0].y};
        return SDL_FPoint{top.x, a->uv[0].y + (a->uv[3].y - a->uv[0].y) * v};
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j] <= ys[j + 1]) continue;
            const Vec2 tl = w.ctx.letterbox.LogicalToWindow({xs[i], ys[j]});
            const Vec2 br = w.ctx.letterbox.LogicalToWindow({xs[i + 1], ys[j + 1]});
            const SDL_FPoint corners[4] = {{tl.x, tl.y}, {br.x, tl.y}, {br.x, br.y}, {tl.x, br.y}};
            const SDL_FPoint uv[4] = {uvAt(us[i], vs[j]), uvAt(us[i + 1], vs[j]),
                                      uvAt(us[i + 1], vs[j + 1]), uvAt(us[i], vs[j + 1])};
            w.ctx.Quad(a->texture, corners, uv, c);
        }
}

// A button with no art: a drop shadow, its body, and a light rim along the top.
void DrawPlainButton(DrawContext& ctx, Vec2 mn, Vec2 mx, Color c, float unit) {
    const float shadow = 6 * unit, rim = std::max(2.0f, 4 * unit);
    ctx.Fill({mn.x + shadow, mn.y - shadow}, {mx.x + shadow, mx.y - shadow},
             {0, 0, 0, c.a * 0.35f});
    ctx.Fill(mn, mx, c);
    ctx.Fill({mn.x, mx.y - rim}, mx, Lighter(c, 0.45f));
    ctx.Outline(mn, mx, std::max(1.5f, 2 * unit), Scaled(c, 0.55f));
}

void DrawImage(Walk& w, const Image& img, Vec2 mn, Vec2 mx, float alpha, float shade) {
    const Button* button = img.gameObject()->GetComponent<Button>();
    Color c = ButtonTint(button, Scaled(img.color, shade), w.pointer);
    c.a *= alpha;
    if (c.a <= 0) return;
    const float fill =
        img.imageType == ImageType::Filled ? std::clamp(img.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0) return;
    if (!img.sprite) {
        Vec2 end{mn.x + (mx.x - mn.x) * fill, mx.y};
        if (button && fill >= 1)
            DrawPlainButton(w.ctx, mn, mx, c, w.canvas.scaleFactor());
        else
            w.ctx.Fill(mn, end, c);
        return;
    }
    if (img.imageType == ImageType::Sliced && img.sprite->border > 0) {
        DrawSliced(w, *img.sprite, mn, mx, c);
        return;
    }
    const Vec2 size = mx - mn;
    const Vec2 spriteSize =
        img.sprite->size.x > 0 && img.sprite->size.y > 0 ? img.sprite->size : Vec2{1, 1};
    const float ppu =
        std::max(size.x / spriteSize.x, size.y / spriteSize.y) * w.ctx.letterbox.scale;
    const AtlasSprite* a = w.ctx.atlas.Get(*img.sprite, ppu);
    if (!a) {
        w.ctx.missingArt.insert(img.sprite->name);
        w.ctx.Outline(mn, mx, 3, c);
        return;
    }
    if (img.preserveAspect && a->width > 0 && a->height > 0) {
        const float k = std::min(size.x / a->width, size.y / a->height);
        const Vec2 fit{a->width * k, a->height * k};
        mn = mn + (size - fit) * 0.5f;
        mx = mn + fit;
    }
    const float ex = mn.x + (mx.x - mn.x) * fill;
    const Vec2 tl = w.ctx.letterbox.LogicalToWindow({mn.x, mx.y});
    const Vec2 br = w.ctx.letterbox.LogicalToWindow({ex, mn.y});
    const SDL_FPoint corners[4] = {{tl.x, tl.y}, {br.x, tl.y}, {br.x, br.y}, {tl.x, br.y}};
    auto at = [](SDL_FPoint p, SDL_FPoint q, float t) {
        return SDL_FPoint{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
    };
    const SDL_FPoint uv[4] = {a->uv[0], at(a->uv[0], a->uv[1], fill), at(a->uv[3], a->uv[2], fill),
                              a->uv[3]};
    w.ctx.Quad(a->texture, corners, uv, c);
}

// Sliders carry no fill object of their own here: the bar's fill shows the value.
void DrawSliderFill(Walk& w, const Slider& s, Vec2 mn, Vec2 mx, float alpha) {
    const float inset = std::min(4 * w.canvas.scaleFactor(), (mx.y - mn.y) * 0.25f);
    const float v = std::clamp(s.normalizedValue(), 0.0f, 1.0f);
    if (v <= 0) return;
    const Vec2 a{mn.x + inset, mn.y + inset};
    const Vec2 b{a.x + (mx.x - mn.x - 2 * inset) * v, mx.y - inset};
    w.ctx.Fill(a, b, {0.95f, 0.72f, 0.22f, alpha});
    w.ctx.Fill({a.x, b.y - (b.y - a.y) * 0.3f}, b, {1, 0.88f, 0.5f, alpha * 0.6f});
}

void DrawText(Walk& w, const Text& t, Vec2 mn, Vec2 mx, float alpha, float shade) {
    Color c = Scaled(t.color, shade);
    c.a *= alpha;
    const float px = static_cast<float>(t.fontSize) * w.canvas.scaleFactor();
    const Outline* o = t.gameObject()->GetComponent<Outline>();
    TextEdge edge;
    if (o && o->enabled()) edge = {o->effectDistance * w.canvas.scaleFactor(), o->effectColor};
    w.ctx.Text(t.font, px, t.text, mn, mx, PlacementOf(t.alignment), c, true,
               edge.width > 0 ? &edge : nullptr);
}

Vec2 Times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vec2 Flat(Vec3 v) {
    return {v.x, v.y};
}

// Where a particle system under a canvas stands, in canvas units, and how long one unit of
// its own is along each axis there.
struct CanvasPlace {
    Vec2 origin;
    Vec2 unit{1, 1};
};

// A particle system is a plain transform: it stands at its local position from the pivot of
// the nearest rectangle above it, carried by the objects in between, and every scale from it
// up to the canvas scales it, as the rectangles' scales do in ScreenRect.
CanvasPlace PlaceOnCanvas(const Canvas& canvas, const GameObject* go) {
    const GameObject* top = canvas.gameObject();
    CanvasPlace p{Flat(go->transform().localPosition()), Flat(go->transform().localScale())};
    const GameObject* g = go->parentObject();
    for (; g && g != top && !g->GetComponent<RectTransform>(); g = g->parentObject()) {
        const Vec2 s = Flat(g->transform().localScale());
        p.origin = Flat(g->transform().localPosition()) + Times(s, p.origin);
        p.unit = Times(s, p.unit);
    }
    Vec2 pivot = canvas.rect().center();
    if (g && g != top) {
        const RectTransform& rt = *g->GetComponent<RectTransform>();
        const Rect r = rt.rect();
        pivot = {r.x + r.width * rt.pivot.x, r.y + r.height * rt.pivot.y};
        for (; g && g != top; g = g->parentObject()) {
            const Vec2 s = Flat(g->transform().localScale());
            p.origin = Times(s, p.origin);
            p.unit = Times(s, p.unit);
        }
    }
    p.origin = pivot + p.origin;
    return p;
}

// In the canvas's draw order, where its object stands in the hierarchy. Particles are told
// apart by their seeds: a birth time worked back from the clock wobbles after a long stay on
// one screen, and the particle would jump to another path.
void DrawParticles(Walk& w, const ParticleSystem& ps, float alpha, float shade) {
    const std::vector<float>& ages = ps.particleAges();
    if (ages.empty()) return;
    const CanvasPlace place = PlaceOnCanvas(w.canvas, ps.gameObject());
    const float size = std::max(ps.startSize, 0.01f);
    const Sprite& sprite = ParticleSpriteOf(ps);
    const float windowPerUnit =
        w.canvas.scaleFactor() * std::abs(place.unit.x) * w.ctx.letterbox.scale;
    const AtlasSprite* a =
        w.ctx.atlas.Get(sprite, windowPerUnit * size / ParticleSpriteWidth(sprite));
    if (!a) {
        w.ctx.missingArt.insert(sprite.name);
        return;
    }
    Color tint = Scaled(ps.startColor, shade);
    tint.a *= alpha;
    const uint32_t salt = ParticleSalt(ps.gameObject()->name());
    const std::vector<uint32_t>& seeds = ps.particleSeeds();
    for (size_t i = 0; i < ages.size() && i < seeds.size(); ++i) {
        const ParticleLook look = LookOf(ps, ParticleHash(seeds[i] ^ salt), ages[i], {0, 0});
        if (!Drawable(look)) continue;
        Vec2 q[4];
        CornersOf(look, q);
        SDL_FPoint corners[4];
        for (int j = 0; j < 4; ++j) {
            const Vec2 logical = w.canvas.CanvasToScreen(place.origin + Times(place.unit, q[j]));
            const Vec2 win = w.ctx.letterbox.LogicalToWindow(logical);
            corners[j] = {win.x, win.y};
        }
        Color c = tint;
        c.a *= look.alpha;
        w.ctx.Quad(a->texture, corners, a->uv, c);
    }
}

// `shade` darkens what lies on a button that cannot be pressed: its icon and caption too.
void Visit(Walk& w, const GameObject* go, float alpha, float shade) {
    if (!go->activeInHierarchy()) return;
    for (auto* group : go->GetComponents<CanvasGroup>())
        if (group->enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    if (alpha <= 0) return;
    if (auto* rt = go->GetComponent<RectTransform>()) {
        Vec2 mn, mx;
        ScreenRect(w.canvas, go, *rt, mn, mx);
        for (auto* g : go->GetComponents<Graphic>()) {
            if (!g->enabled()) continue;
            if (auto* img = dynamic_cast<Image*>(g))
                DrawImage(w, *img, mn, mx, alpha, shade);
            else if (auto* txt = dynamic_cast<Text*>(g))
                DrawText(w, *txt, mn, mx, alpha, shade);
        }
        if (auto* s = go->GetComponent<Slider>(); s && s->enabled() && !s->fillRect)
            DrawSliderFill(w, *s, mn, mx, alpha);
    }
    if (auto* ps = go->GetComponent<ParticleSystem>(); ps && ps->enabled())
        DrawParticles(w, *ps, alpha, shade);
    if (const Button* b = go->GetComponent<Button>(); b && !b->IsInteractable()) shade *= kDimmed;
    for (const auto& child : go->children()) {
        if (child->GetComponent<Canvas>()) continue;  // drawn on its own
        Visit(w, child.get(), alpha, shade);
    }
}

}  // namespace

void DrawUi(DrawContext& ctx) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->enabled()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    Pointer pointer;
    pointer.hovered = EventSystem::ButtonAt(Input::pointerPosition());
    pointer.held = Input::pointerHeld();
    for (Canvas* c : canvases) {
        Walk w{ctx, *c, pointer};
        Visit(w, c->gameObject(), 1, 1);
    }
}

}  // namespace vd::runtime::sdl
