// One frame drawn by the window backend into a 1280 x 720 software surface, of a scene the
// size of a full battle: 1,000 vector-shape sprites, 60 skeletons of 10 parts, 300 particles
// and the battle HUD with 30 texts.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/render.h"
#include "platform/skeleton.h"
#include "platform/ui.h"
#include "runtime/backends/sdl/frame_drawer.h"
#include "runtime/engine.h"

namespace vd {
namespace {

// Builds a two-shape sprite whose body cycles through circle, rectangle and polygon: kind 4 is a
// rectangle. Radius, size and points are all filled in, and the type tells which one applies.
SpriteRef ShapeSprite(int kind) {
    auto s = std::make_shared<Sprite>();
    s->name = "shape" + std::to_string(kind);
    SpriteShape body;
    body.type = kind % 3 == 0   ? SpriteShapeType::Circle
                : kind % 3 == 1 ? SpriteShapeType::Rect
                                : SpriteShapeType::Polygon;
    body.radius = 0.2f;
    body.size = {0.4f, 0.3f};
    body.points = {{-0.2f, -0.15f}, {0.2f, -0.15f}, {0.25f, 0.1f}, {0, 0.2f}, {-0.25f, 0.1f}};
    // Red and blue stay between 0 and 1 up to kind 11; kind 12 would give red 1.04.
    body.color = {0.2f + 0.07f * kind, 0.5f, 0.8f - 0.06f * kind, 1};
    SpriteShape eye;
    eye.type = SpriteShapeType::Circle;
    eye.center = {0.08f, 0.05f};
    eye.radius = 0.05f;
    eye.color = Color::black();
    s->shapes = {body, eye};
    // Large enough for each body: the polygon is 0.5 wide and the circle 0.4 high.
    s->size = {0.5f, 0.4f};
    return s;
}

SkeletonDataRef Chain(int bones) {
    auto d = std::make_shared<SkeletonData>();
    d->name = "chain";
    for (int i = 0; i < bones; ++i) {
        SkeletonData::BoneData b;
        b.name = "b" + std::to_string(i);
        // Bone 0 gets parent -1 and is the root; each later bone hangs from the one before it,
        // 0.15 along and 12 degrees further round.
        b.parent = i - 1;
        b.x = i == 0 ? 0 : 0.15f;
        b.rotation = 12;
        d->bones.push_back(b);
    }
    return d;
}

void BuildBattleSizedScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->AddComponent<Camera>();

    SpriteRef kinds[10];
    for (int k = 0; k < 10; ++k) kinds[k] = ShapeSprite(k);
    // A grid of 50 columns and 20 rows, from (-8.5, -4) to (8.65, 4.55).
    for (int i = 0; i < 1000; ++i) {
        auto* r = GameObject::Create("s" + std::to_string(i))->AddComponent<SpriteRenderer>();
        r->sprite = kinds[i % 10];
        r->flipX = i % 2 == 0;
        // Ten kinds over five orders put two kinds in each order: 0 and 5 share order 0, so
        // sorting by order alone does not separate the sprites.
        r->sortingOrder = i % 5;
        r->transform().setPosition({-8.5f + (i % 50) * 0.35f, -4 + (i / 50) * 0.45f, 0});
        // Steps of 7 degrees pass through all 360 whole angles before repeating; sprite 100 gets
        // 340.
        r->transform().setEulerAngles({0, 0, static_cast<float>(i * 7 % 360)});
    }

    SkeletonDataRef chain = Chain(10);
    for (int i = 0; i < 60; ++i) {
        GameObject* root = GameObject::Create("skeleton" + std::to_string(i));
        root->transform().setPosition({-8 + (i % 12) * 1.4f, -3 + (i / 12) * 1.5f, 0});
        auto* anim = root->AddComponent<SkeletonAnimation>();
        anim->skeletonDataAsset = chain;
        // The followers find their bones by name, so these names and their number must match what
        // Chain makes. The 600 parts bring the sprite renderers to 1,600.
        for (int b = 0; b < 10; ++b) {
            GameObject* part = GameObject::Create("part" + std::to_string(b), &root->transform());
            auto* f = part->AddComponent<BoneFollower>();
            f->skeletonAnimation = Ref<SkeletonAnimation>(anim);
            f->boneName = "b" + std::to_string(b);
            part->AddComponent<SpriteRenderer>()->sprite = kinds[b];
        }
    }

    for (int i = 0; i < 10; ++i) {
        GameObject* fx = GameObject::Create("fx" + std::to_string(i));
        // Kept inactive while the particle system is set up, so that it starts with these settings
        // and not with the defaults.
        fx->SetActive(false);
        auto* ps = fx->AddComponent<ParticleSystem>();
        // Ten systems with one burst of 30 each give the 300 particles; with no steady emission
        // and a long lifetime, the number holds.
        ps->burstCount = 30;
        ps->emissionRate = 0;
        ps->startLifetime = 100;
        ps->startSize = 0.15f;
        fx->transform().setPosition({-6 + i * 1.3f, 2, 0});
        fx->SetActive(true);
    }

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 30; ++i) {
        GameObject* go = GameObject::Create("text" + std::to_string(i), &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        // Integer division makes five rows of six, hung from the top left corner; text 29 lands at
        // (1650, -300).
        rt->anchoredPosition = {150.0f + (i % 6) * 300, -60.0f - (i / 6) * 60};
        rt->sizeDelta = {280, 50};
        if (i % 3 == 0) {
            auto* img = go->AddComponent<Image>();
            img->imageType = ImageType::Filled;
            // The ten filled images get ten different amounts from 0 to 0.9; number 27 gets 0.7.
            img->fillAmount = 0.1f * (i % 10);
        }
        auto* t = GameObject::Create("label", &go->transform())->AddComponent<Text>();
        t->gameObject()->AddComponent<RectTransform>()->sizeDelta = {280, 50};
        // All 30 strings differ, so no label can share another's text texture.
        t->text = i % 2 ? "Coins " + std::to_string(100 * i) : "-" + std::to_string(17 * i);
        t->fontSize = 30;
    }
}

// Draws the scene into a software surface of `width` x `height` pixels.
void DrawBattleSized(benchmark::State& state, int width, int height) {
    auto& e = runtime::Engine::Get();
    e.Reset();
    // The screen size stays the same whatever the surface, so both benchmarks build the same
    // scene.
    Screen::setSize(1920, 1080);
    BuildBattleSizedScene();
    e.Step();
    e.Step();  // skeletons posed, particles out
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner block ends the drawer's life before the renderer it was given is destroyed.
        runtime::sdl::FrameDrawer drawer(renderer);
        drawer.Draw();  // rasters and text textures are made once, as in the game
        // No engine step runs here, so the scene stands still and only drawing is timed.
        for (auto _ : state) drawer.Draw();
        state.counters["quads"] = drawer.quads();
        state.counters["drawCalls"] = drawer.drawCalls();
    }
    // The renderer goes first, because it draws into the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    e.Reset();
}

void BM_WindowFrameBattleSized(benchmark::State& state) {
    DrawBattleSized(state, 1280, 720);
}
BENCHMARK(BM_WindowFrameBattleSized)->Unit(benchmark::kMillisecond);

// The same frame into a 16 x 9 surface: the same scene walk, sorting and batching with almost
// no pixels to fill, so the backend's own share of the frame shows apart from SDL's fill.
void BM_WindowFrameBattleSizedWithoutPixels(benchmark::State& state) {
    // 144 pixels instead of 921,600, at the same 16:9 shape.
    DrawBattleSized(state, 16, 9);
}
BENCHMARK(BM_WindowFrameBattleSizedWithoutPixels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vd
