#include "runtime/backends/sdl/world_drawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "runtime/backends/sdl/particle_look.h"

namespace vd::runtime::sdl {

namespace {

// World units to window pixels through the camera and the letterbox.
struct View {
    Vec2 eye;
    float unitPixels;  // logical pixels per world unit
    Vec2 halfScreen;   // logical
    const Letterbox* lb;

    SDL_FPoint ToWindow(Vec2 world) const {
        Vec2 logical{halfScreen.x + (world.x - eye.x) * unitPixels,
                     halfScreen.y + (world.y - eye.y) * unitPixels};
        Vec2 w = lb->LogicalToWindow(logical);
        return {w.x, w.y};
    }
    Vec2 ToLogical(Vec2 world) const {
        return {halfScreen.x + (world.x - eye.x) * unitPixels,
                halfScreen.y + (world.y - eye.y) * unitPixels};
    }
    float windowPixelsPerUnit() const { return unitPixels * lb->scale; }
};

struct Item {
    enum class Kind { Sprite, Background, Particles, Collider };
    Kind kind;
    int rank, order;
    size_t seq;
    Component* c;
};

std::string WithoutClone(std::string name) {
    const std::string suffix = "(Clone)";
    while (name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.erase(name.size() - suffix.size());
    return name;
}

// A labelled outline: how something without art shows, so every scene is usable early.
void DrawStandIn(DrawContext& ctx, const View& view, Vec2 worldMin, Vec2 worldMax,
                 const std::string& label, Color color) {
    ctx.missingArt.insert(WithoutClone(label));
    Vec2 mn = view.ToLogical(worldMin), mx = view.ToLogical(worldMax);
    if (mn.x > mx.x) std::swap(mn.x, mx.x);
    if (mn.y > mx.y) std::swap(mn.y, mx.y);
    Color fill = color;
    fill.a *= 0.18f;
    ctx.Fill(mn, mx, fill);
    ctx.Outline(mn, mx, 3, color);
    Color text = color;
    text.r = text.g = text.b = 1;
    ctx.Text("DejaVuSans", 22, WithoutClone(label), {mn.x - 200, mx.y}, {mx.x + 200, mx.y + 30},
             {0.5f, 0}, text, false);
}

void DrawSprite(DrawContext& ctx, const View& view, const SpriteRenderer& r) {
    const Transform& t = r.transform();
    const Vec3 pos = t.position();
    const Vec3 scale = t.lossyScale();
    // The sprite's axes on screen: a turn of 180 degrees about the vertical axis (how archers
    // face right) mirrors the picture, which the z angle alone cannot tell.
    const Quat q = t.rotation();
    Vec3 ax = q * Vec3{1, 0, 0}, ay = q * Vec3{0, 1, 0};
    float sx = scale.x * (r.flipX ? -1.0f : 1.0f), sy = scale.y * (r.flipY ? -1.0f : 1.0f);
    if (!r.sprite) {
        const Vec2 half{std::abs(sx) * 0.5f, std::abs(sy) * 0.5f};
        DrawStandIn(ctx, view, Vec2(pos) - half, Vec2(pos) + half, r.gameObject()->name(), r.color);
        return;
    }
    // A stretched sprite (a 40 x 1 ground strip of a unit square) rasterises at the mean of its
    // two scales: sharp enough across, and not a whole texture page along.
    const float wanted = view.windowPixelsPerUnit() * std::sqrt(std::abs(sx * sy));
    constexpr float kAxisSlack = 1e-5f;
    const bool upright = std::abs(ax.y) < kAxisSlack && std::abs(ay.x) < kAxisSlack &&
                         std::abs(std::abs(ax.x) - 1) < kAxisSlack &&
                         std::abs(std::abs(ay.y) - 1) < kAxisSlack;
    if (upright) {
        sx *= ax.x < 0 ? -1.0f : 1.0f;
        sy *= ay.y < 0 ? -1.0f : 1.0f;
    }
    const bool uniform = std::abs(std::abs(sx) - std::abs(sy)) < 1e-4f * std::abs(sx);
    const AtlasSprite* a = upright && uniform ? ctx.atlas.GetExact(*r.sprite, wanted)
                                              : ctx.atlas.Get(*r.sprite, wanted);
    if (!a) {
        const Vec2 half = Vec2{std::abs(sx), std::abs(sy)} * 0.5f;
        DrawStandIn(ctx, view, Vec2(pos) - half, Vec2(pos) + half, r.gameObject()->name(), r.color);
        return;
    }
    const float inv = 1 / a->pixelsPerUnit;
    const float x0 = -a->originX * inv, x1 = (a->width - a->originX) * inv;
    const float y0 = a->originY * inv, y1 = (a->originY - a->height) * inv;
    if (a->exact && upright && uniform) {
        // Pixel for pixel on whole pixels, so the software renderer copies it.
        const SDL_FPoint o = view.ToWindow(Vec2(pos));
        const float left = std::round(o.x - (sx < 0 ? a->width - a->originX : a->originX));
        const float top = std::round(o.y - (sy < 0 ? a->height - a->originY : a->originY));
        const float right = left + a->width, bottom = top + a->height;
        SDL_FPoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        if (sx < 0) {
            std::swap(corners[0], corners[1]);
            std::swap(corners[2], corners[3]);
        }
        if (sy < 0) {
            std::swap(corners[0], corners[3]);
            std::swap(corners[1], corners[2]);
        }
        ctx.Quad(a->texture, corners, a->uv, r.color);
        return;
    }
    if (upright) ax = {1, 0, 0}, ay = {0, 1, 0};  // their signs went into the scales
    const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    SDL_FPoint corners[4];
    for (int i = 0; i < 4; ++i) {
        const float lx = local[i].x * sx, ly = local[i].y * sy;
        corners[i] = view.ToWindow({pos.x + lx * ax.x + ly * ay.x, pos.y + lx * ax.y + ly * ay.y});
    }
    ctx.Quad(a->texture, corners, a->uv, r.color);
}

SDL_FPoint Lerp(SDL_FPoint a, SDL_FPoint b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// The texture spans the rectangle once, shifted by the offset and wrapped: up to four pieces.
void DrawBackground(DrawContext& ctx, const View& view, const BackgroundRenderer& r) {
    if (!r.sprite) return;
    const Vec3 pos = r.transform().position();
    const Vec3 s = r.transform().lossyScale();
    const Vec2 size{std::abs(r.size.x * s.x), std::abs(r.size.y * s.y)};
    if (size.x <= 0 || size.y <= 0) return;
    const Vec2 spriteSize = r.sprite->size.x > 0 && r.sprite->size.y > 0 ? r.sprite->size : size;
    const float wanted = view.windowPixelsPerUnit() * size.x / spriteSize.x;
    const AtlasSprite* a = ctx.atlas.Get(*r.sprite, wanted);
    if (!a) {
        ctx.missingArt.insert(r.sprite->name);
        return;
    }
    const float ox = r.textureOffset.x - std::floor(r.textureOffset.x);
    const float oy = r.textureOffset.y - std::floor(r.textureOffset.y);
    const Vec2 mn = Vec2(pos) - size * 0.5f;
    // Pieces along one axis: [from, to) of the rectangle showing texture [t0, t1).
    struct Piece {
        float from, to, t0, t1;
    };
    const Piece xs[2] = {{0, 1 - ox, ox, 1}, {1 - ox, 1, 0, ox}};
    const Piece ys[2] = {{0, 1 - oy, oy, 1}, {1 - oy, 1, 0, oy}};
    for (const Piece& px : xs) {
        if (px.to - px.from <= 1e-5f) continue;
        for (const Piece& py : ys) {
            if (py.to - py.from <= 1e-5f) continue;
            const float wx0 = mn.x + size.x * px.from, wx1 = mn.x + size.x * px.to;
            const float wy0 = mn.y + size.y * py.from, wy1 = mn.y + size.y * py.to;
            const SDL_FPoint corners[4] = {view.ToWindow({wx0, wy1}), view.ToWindow({wx1, wy1}),
                                           view.ToWindow({wx1, wy0}), view.ToWindow({wx0, wy0})};
            // Texture v runs down the image, world y up: rectangle bottom is texture 1.
            auto uvAt = [&](float u, float v) {
                SDL_FPoint top = Lerp(a->uv[0], a->uv[1], u);
                SDL_FPoint bottom = Lerp(a->uv[3], a->uv[2], u);
                return Lerp(top, bottom, v);
            };
            const SDL_FPoint uv[4] = {uvAt(px.t0, 1 - py.t1), uvAt(px.t1, 1 - py.t1),
                                      uvAt(px.t1, 1 - py.t0), uvAt(px.t0, 1 - py.t0)};
            ctx.Quad(a->texture, corners, uv, r.color);
        }
    }
}

// Only ages are simulated, so each particle's path comes from its birth time: it stays put
// from frame to frame and differs from its neighbours.
void DrawParticles(DrawContext& ctx, const View& view, const ParticleSystem& ps) {
    if (ps.particleAges().empty()) return;
    const Vec3 origin = ps.transform().position();
    const float now = Time::time();
    const float size = std::max(ps.startSize, 0.01f);
    const Sprite& sprite = ParticleSpriteOf(ps);
    const AtlasSprite* a =
        ctx.atlas.Get(sprite, view.windowPixelsPerUnit() * size / ParticleSpriteWidth(sprite));
    if (!a) {
        ctx.missingArt.insert(sprite.name);
        return;
    }
    // Steady from run to run (no addresses), so that a drawn frame can be compared.
    const uint32_t salt = ParticleSalt(ps.gameObject()->name());
    const std::vector<float>& ages = ps.particleAges();
    int sameBirth = 0;  // a burst's particles share a birth time: their rank tells them apart
    for (size_t i = 0; i < ages.size(); ++i) {
        const float age = ages[i];
        sameBirth = i > 0 && ages[i - 1] == age ? sameBirth + 1 : 0;
        const uint32_t birth = static_cast<uint32_t>(std::lround((now - age) * 1000));
        const uint32_t id =
            ParticleHash(birth ^ salt ^ ParticleHash(static_cast<uint32_t>(sameBirth) + 1));
        const ParticleLook look = LookOf(ps, id, age, {origin.x, origin.y});
        if (!Drawable(look)) continue;
        Vec2 q[4];
        CornersOf(look, q);
        const SDL_FPoint corners[4] = {view.ToWindow(q[0]), view.ToWindow(q[1]),
                                       view.ToWindow(q[2]), view.ToWindow(q[3])};
        Color col = ps.startColor;
        col.a *= look.alpha;
        ctx.Quad(a->texture, corners, a->uv, col);
    }
}

bool HasRendererNearby(const GameObject* go) {
    return go->GetComponentInChildren<Renderer>() || go->GetComponentInParent<Renderer>();
}

}  // namespace

int SortingLayerRank(const std::string& name) {
    static const std::pair<const char*, int> kRanks[] = {
        {"Background", -1}, {"Default", 0}, {"Foreground", 1}, {"Effect", 2}, {"UI", 3}};
    for (const auto& [n, rank] : kRanks)
        if (name == n) return rank;
    return 0;
}

Color StandInColor(const std::string& name) {
    uint32_t h = 2166136261u;
    for (char c : WithoutClone(name)) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    // A hue from the name at one saturation and value, so stand-ins read alike.
    const float hue = static_cast<float>(h % 360) / 60.0f;
    const float x = 1 - std::abs(std::fmod(hue, 2.0f) - 1);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
        case 0:
            r = 1, g = x;
            break;
        case 1:
            r = x, g = 1;
            break;
        case 2:
            g = 1, b = x;
            break;
        case 3:
            g = x, b = 1;
            break;
        case 4:
            r = x, b = 1;
            break;
        default:
            r = 1, b = x;
            break;
    }
    auto shade = [](float v) { return 0.25f + 0.65f * v; };
    return {shade(r), shade(g), shade(b), 1};
}

void DrawWorld(DrawContext& ctx, const Camera& camera) {
    View view;
    view.eye = Vec2(camera.transform().position());
    view.unitPixels = 1 / camera.unitsPerPixel();
    view.halfScreen = {ctx.letterbox.logicalWidth * 0.5f, ctx.letterbox.logicalHeight * 0.5f};
    view.lb = &ctx.letterbox;

    // One walk over the components, by their registered types: a frame of a full battle
    // would spend more on dynamic_cast than on drawing.
    const TypeInfo* renderer = &Renderer::StaticType();
    const TypeInfo* sprite = &SpriteRenderer::StaticType();
    const TypeInfo* background = &BackgroundRenderer::StaticType();
    const TypeInfo* particles = &ParticleSystem::StaticType();
    const TypeInfo* collider = &Collider2D::StaticType();
    std::vector<Item> items;
    size_t seq = 0;
    for (Component* c : FindObjectsOfType<Component>()) {
        ++seq;
        const TypeInfo* kind = nullptr;
        for (const TypeInfo* t = &c->type(); t && !kind; t = t->base)
            if (t == sprite || t == background || t == particles || t == collider || t == renderer)
                kind = t;
        if (!kind || kind == renderer) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (!b->enabled()) continue;
        if (kind == sprite || kind == background) {
            auto* r = static_cast<Renderer*>(c);
            items.push_back({kind == sprite ? Item::Kind::Sprite : Item::Kind::Background,
                             SortingLayerRank(r->sortingLayerName), r->sortingOrder, seq, c});
        } else if (kind == particles) {
            // One under a canvas is drawn with the UI, in the canvas's units.
            if (static_cast<ParticleSystem*>(c)->particleCount() > 0 &&
                !c->gameObject()->GetComponentInParent<Canvas>())
                items.push_back({Item::Kind::Particles, 0, 0, seq, c});
        } else if (!static_cast<Collider2D*>(c)->isTrigger && !HasRendererNearby(c->gameObject())) {
            // A trigger is a zone (a fall-out line, a detector), not a thing to see.
            items.push_back({Item::Kind::Collider, 0, 0, seq, c});
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    });

    for (const Item& it : items) {
        switch (it.kind) {
            case Item::Kind::Sprite:
                DrawSprite(ctx, view, *static_cast<SpriteRenderer*>(it.c));
                break;
            case Item::Kind::Background:
                DrawBackground(ctx, view, *static_cast<BackgroundRenderer*>(it.c));
                break;
            case Item::Kind::Particles:
                DrawParticles(ctx, view, *static_cast<ParticleSystem*>(it.c));
                break;
            case Item::Kind::Collider: {
                auto* c = static_cast<Collider2D*>(it.c);
                Bounds b = c->bounds();
                DrawStandIn(ctx, view, b.min(), b.max(), c->gameObject()->name(),
                            StandInColor(c->gameObject()->name()));
                break;
            }
        }
    }
}

}  // namespace vd::runtime::sdl
