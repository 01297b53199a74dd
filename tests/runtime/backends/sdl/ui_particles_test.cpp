// A particle system under a canvas is drawn by the UI pass, in the canvas's units: where the
// rectangles above it, the objects between them and the canvas's scale put it, and in the
// canvas's draw order.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/render.h"
#include "platform/ui.h"
#include "runtime/backends/sdl/frame_drawer.h"
#include "tests/support/runtime_fixture.h"

namespace vd::runtime::sdl {
namespace {

// A quarter of the logical screen: one pixel is four logical pixels.
constexpr int kWidth = 480, kHeight = 270;
constexpr float kPixel = 4;

// Pixels lit by white particles on black, as a box in logical pixels (origin bottom-left).
struct Lit {
    int count = 0;
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    int left = 0, right = 0;  // lit pixels left and right of the middle
    Vec2 sum;                 // of the lit pixels' centres, for their mean
    Vec2 mean() const { return count > 0 ? sum * (1.0f / static_cast<float>(count)) : Vec2{}; }
};

class UiParticlesTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Stage();
    }

    // A black battlefield at the origin: what the canvas draws shows on it.
    static void Stage() {
        Screen::setSize(1920, 1080);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    }

    static GameObject* NewCanvas(Vec2 reference = {1920, 1080}) {
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<Canvas>()->referenceResolution = reference;
        return go;
    }

    static GameObject* Panel(const char* name, Transform* parent, Vec2 anchor, Vec2 at, Vec2 size) {
        GameObject* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return go;
    }

    // Forty still white dots of 20 units, spread over a 200 x 120 box around the system.
    static ParticleSystem* Dots(Transform* parent, Vec3 localPosition) {
        GameObject* go = GameObject::Create("Dots", parent);
        go->SetActive(false);
        go->transform().setLocalPosition(localPosition);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->loop = false;
        ps->emissionRate = 0;
        ps->burstCount = 40;
        ps->startLifetime = 100;
        ps->startSize = 20;
        ps->endSize = 1;
        ps->fadeOut = 0;
        ps->burstSpeed = 0;
        ps->shapeSize = {200, 120};
        ps->startColor = Color::white();
        go->SetActive(true);
        return ps;
    }

    static Lit DrawAndMeasure() {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        {
            FrameDrawer drawer(r);
            drawer.Draw();
        }
        SDL_DestroyRenderer(r);
        Lit lit;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
                const int r8 = (p >> 16) & 0xff, g8 = (p >> 8) & 0xff, b8 = p & 0xff;
                // White only: the red and blue panels of the order case are not particles.
                if (std::min({r8, g8, b8}) < 120) continue;
                ++lit.count;
                (x < kWidth / 2 ? lit.left : lit.right) += 1;
                const Vec2 lo{x * kPixel, (kHeight - 1 - y) * kPixel};
                lit.sum = lit.sum + lo + Vec2{kPixel, kPixel} * 0.5f;
                lit.min = {std::min(lit.min.x, lo.x), std::min(lit.min.y, lo.y)};
                lit.max = {std::max(lit.max.x, lo.x + kPixel), std::max(lit.max.y, lo.y + kPixel)};
            }
        SDL_FreeSurface(s);
        return lit;
    }
};

// Each layout puts the box of dots (200 x 120 plus a dot's 20, times the scale) around one
// logical point; the lit pixels must stay inside it and fill most of it. Drawn in the
// battlefield's units instead, the dots would land far off or cover the whole screen.
TEST_F(UiParticlesTest, DotsLandWhereTheLayoutPutsThem) {
    const struct {
        const char* layout;
        void (*build)();
        Vec2 center;  // logical pixels
        float scale;  // logical pixels per unit of the system
    } kCases[] = {
        {"on the canvas, moved from its centre",
         [] {
             Dots(&NewCanvas()->transform(), {300, -200, 0});
         },
         {1260, 340},
         1},
        {"at the pivot of a panel anchored bottom-left",
         [] {
             GameObject* panel =
                 Panel("Panel", &NewCanvas()->transform(), {0, 0}, {400, 300}, {200, 200});
             Dots(&panel->transform(), {0, 0, 0});
         },
         {400, 300},
         1},
        // The strip shows its second page, 1920 units right of its first; the holder doubles
        // what lies in it, as the map's holder scales its effects to the page step.
        {"on the second page of a scrolled strip, in a scaled holder",
         [] {
             GameObject* strip =
                 Panel("Strip", &NewCanvas()->transform(), {0.5f, 0.5f}, {-1920, 0}, {1920, 1080});
             GameObject* holder = GameObject::Create("Holder", &strip->transform());
             holder->transform().setLocalScale({2, 2, 1});
             Dots(&holder->transform(), {1060, 50, 0});
         },
         {1160, 640},
         2},
        {"on a canvas of half the reference resolution",
         [] {
             Dots(&NewCanvas({960, 540})->transform(), {100, 50, 0});
         },
         {1160, 640},
         2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.layout);
        runtime::Engine::Get().Reset();
        Stage();
        c.build();
        Frames(2);
        const Lit lit = DrawAndMeasure();
        const Vec2 half = Vec2{110, 70} * c.scale;
        const Vec2 lo = c.center - half, hi = c.center + half;
        ASSERT_GT(lit.count, 0) << "no dot on the screen";
        EXPECT_GE(lit.min.x, lo.x - kPixel);
        EXPECT_GE(lit.min.y, lo.y - kPixel);
        EXPECT_LE(lit.max.x, hi.x + kPixel);
        EXPECT_LE(lit.max.y, hi.y + kPixel);
        EXPECT_GT(lit.max.x - lit.min.x, 1.2f * half.x) << "the dots are not spread by the scale";
        EXPECT_GT(lit.max.y - lit.min.y, 1.2f * half.y) << "the dots are not spread by the scale";
    }
}

// Drawn where the system stands among its siblings: over the red panel before it, under the
// blue one after it, which covers the left half of the screen.
TEST_F(UiParticlesTest, DrawnInTheCanvasOrder) {
    GameObject* canvas = NewCanvas();
    Panel("Red", &canvas->transform(), {0.5f, 0.5f}, {0, 0}, {1920, 1080})
        ->AddComponent<Image>()
        ->color = {1, 0, 0, 1};
    ParticleSystem* ps = Dots(&canvas->transform(), {0, 0, 0});
    ps->shapeSize = {1000, 400};
    Panel("Blue", &canvas->transform(), {0, 0.5f}, {480, 0}, {960, 1080})
        ->AddComponent<Image>()
        ->color = {0, 0, 1, 1};
    Frames(2);
    const Lit lit = DrawAndMeasure();
    EXPECT_GT(lit.right, 0) << "the dots are hidden under the red panel";
    EXPECT_EQ(lit.left, 0) << "the dots are drawn over the blue panel";
}

// Drift carries every particle the same way at the same speed, and sway swings them sideways
// no further than its amplitude either way of the box they are born in.
TEST_F(UiParticlesTest, DriftAndSwayMoveTheDotsAsSet) {
    const struct {
        const char* motion;
        Vec2 velocity;
        float sway;
    } kCases[] = {
        {"falling", {0, -150}, 0},
        {"rising and swaying", {0, 120}, 60},
        {"blown sideways", {-100, 0}, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.motion);
        runtime::Engine::Get().Reset();
        Stage();
        ParticleSystem* ps = Dots(&NewCanvas()->transform(), {0, 0, 0});
        ps->shapeSize = {100, 100};
        ps->velocity = c.velocity;
        ps->swayAmplitude = c.sway;
        ps->swayPeriod = 0.8f;
        Frames(1);
        const Lit before = DrawAndMeasure();
        Seconds(1);
        const Lit after = DrawAndMeasure();
        ASSERT_GT(before.count, 0);
        ASSERT_GT(after.count, 0);
        const Vec2 moved = after.mean() - before.mean();
        // The sways of forty dots do not cancel exactly: their mean wanders a little.
        const float slack = 8 + c.sway * 0.3f;
        EXPECT_NEAR(moved.x, c.velocity.x, slack);
        EXPECT_NEAR(moved.y, c.velocity.y, slack);
        const float reach = 50 + 10 + c.sway + kPixel;  // half the box, half a dot, the sway
        const Vec2 at = Vec2{960, 540} + c.velocity * (1 + 1.0f / 60);
        EXPECT_GE(after.min.x, at.x - reach);
        EXPECT_LE(after.max.x, at.x + reach);
        EXPECT_GT(after.max.x - after.min.x, 100 + c.sway) << "the sway does not swing them";
    }
}

}  // namespace
}  // namespace vd::runtime::sdl
