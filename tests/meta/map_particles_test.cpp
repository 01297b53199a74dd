// The world map shows spirits over world 1 and snow over world 3, on the page shown, after
// paging there with the arrow keys and back with swipes.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "meta/main_menu_home_scene.h"
#include "meta/map_controller_ui.h"
#include "platform/input.h"
#include "platform/render.h"
#include "runtime/backends/sdl/frame_drawer.h"
#include "tests/meta/meta_scene_fixture.h"

namespace vd {
namespace {

constexpr int kWidth = 480, kHeight = 270;
// One frame pixel covers 1920 / 480 = 4 logical units, which puts measured centres in the same
// space as the pointer positions given to Input, where 960, 540 is the middle.
constexpr float kPixel = 1920.0f / kWidth;

// Where one particle system drew on the map: the pixels that change when its particles go.
struct Drawn {
    int pixels = 0;
    float centerX = 0, centerY = 0;  // logical pixels, origin bottom-left
    int upperHalf = 0;
};

class MapParticlesTest : public test::MetaSceneTest {
  protected:
    MapControllerUI* OpenMap() {
        Load("Menu");
        MainMenuHomeScene::Instance->OpenMap(true);
        Seconds(1);
        return MainMenuHomeScene::Instance->MapUI->GetComponent<MapControllerUI>();
    }

    // Renders the game as it stands, without stepping it, into a new surface that the caller must
    // free.
    static SDL_Surface* Draw() {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        {
            // The inner scope ends the drawer while its renderer still exists; the surface
            // outlives both.
            runtime::sdl::FrameDrawer drawer(r);
            drawer.Draw();
        }
        SDL_DestroyRenderer(r);
        return s;
    }

    // No frame runs between the two pictures, so they differ by the particles that Clear removes.
    // The system is left empty afterwards.
    static Drawn WhatItDraws(ParticleSystem& ps) {
        SDL_Surface* with = Draw();
        ps.Clear(false);
        SDL_Surface* without = Draw();
        Drawn drawn;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The pitch is in bytes, so a quarter of it is the row stride in 32-bit pixels,
                // which may exceed the width.
                const Uint32 a = static_cast<const Uint32*>(with->pixels)[y * with->pitch / 4 + x];
                const Uint32 b =
                    static_cast<const Uint32*>(without->pixels)[y * without->pitch / 4 + x];
                int diff = 0;
                for (int shift : {0, 8, 16})
                    diff += std::abs(static_cast<int>((a >> shift) & 0xff) -
                                     static_cast<int>((b >> shift) & 0xff));
                // The differences of the three colour channels are summed and alpha is left out. A
                // change of 8 in each reaches 24 and counts; 7 in each gives 21 and does not.
                if (diff < 24) continue;
                ++drawn.pixels;
                drawn.centerX += (x + 0.5f) * kPixel;
                // Surface rows run downwards, so y is flipped: row 0 becomes 1078 and row 269
                // becomes 2.
                drawn.centerY += (kHeight - y - 0.5f) * kPixel;
                if (y < kHeight / 2) ++drawn.upperHalf;
            }
        // With nothing drawn the centre stays at 0, 0 instead of dividing by zero.
        if (drawn.pixels > 0) {
            drawn.centerX /= static_cast<float>(drawn.pixels);
            drawn.centerY /= static_cast<float>(drawn.pixels);
        }
        SDL_FreeSurface(with);
        SDL_FreeSurface(without);
        return drawn;
    }

    // A positive dx drags to the right, which pages back; the second that follows lets the page
    // settle.
    static void Swipe(float dx) {
        Input::QueuePointerDown({960, 540});
        Input::QueuePointerUp({960 + dx, 540});
        Frames(2);
        Seconds(1);
    }
};

TEST_F(MapParticlesTest, SpiritsOnWorldOneSnowOnWorldThreeOnThePageShown) {
    MapControllerUI* map = OpenMap();
    ASSERT_TRUE(map->particleSnow && map->particleSpirits);
    ParticleSystem& snow = *map->particleSnow;
    ParticleSystem& spirits = *map->particleSpirits;
    // The steps share one map and build on each other: the swipes start from world 3, where the
    // arrow keys ended.
    const struct {
        const char* how;
        void (*page)();
        int world;
    } kSteps[] = {
        {"opened on world 1", [] {}, 1},
        {"two pages on with the arrow keys",
         [] {
             for (int i = 0; i < 2; ++i) {
                 Input::QueueKeyDown("Right");
                 Seconds(1);
             }
         },
         3},
        {"two pages back with swipes",
         [] {
             Swipe(300);
             Swipe(300);
         },
         1},
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.how);
        s.page();
        // currentPos counts from 0, so two pages on it is 2, for world 3.
        ASSERT_EQ(map->currentPos + 1, s.world);
        const bool snowy = s.world == 3;
        ParticleSystem& on = snowy ? snow : spirits;
        EXPECT_TRUE(on.isEmitting());
        EXPECT_FALSE((snowy ? spirits : snow).isEmitting());
        const Drawn drawn = WhatItDraws(on);  // the last thing each step does: it clears them
        // Spread over the page: a few hundred pixels of this small frame, around its middle.
        EXPECT_GT(drawn.pixels, 150) << "the page shows too little of its effect";
        EXPECT_NEAR(drawn.centerX, 960, 250) << "the effect is not on the page shown";
        EXPECT_NEAR(drawn.centerY, 540, 300);
        EXPECT_GT(drawn.upperHalf, drawn.pixels / 5) << "nothing over the page's top half";
    }
}

}  // namespace
}  // namespace vd
