// The burrowing enemy climbs out of the ground: while it does, the ground strip hides what of it
// is still under the ground line, and what has come out shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/global_value.h"
#include "enemies/enemy.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "runtime/backends/sdl/frame_drawer.h"
#include "tests/support/shipped_data_fixture.h"

namespace vd {
namespace {

// The battle camera shows 10 units of height: 27 pixels a unit at 480 x 270, the ground line
// (y = -3) on row 216.
constexpr int kWidth = 480, kHeight = 270, kGroundRow = 216;

class BurrowDrawTest : public test::ShippedDataTest {
  protected:
    std::vector<uint32_t> Draw(runtime::sdl::FrameDrawer& drawer) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        drawer.Draw();
        const auto* px = static_cast<const uint32_t*>(surface->pixels);
        return {px, px + kWidth * kHeight};
    }
    // The frame with and without the enemy's own pictures, the rest of the world as it is.
    std::pair<std::vector<uint32_t>, std::vector<uint32_t>> WithAndWithout(
        runtime::sdl::FrameDrawer& drawer, GameObject* enemy) {
        std::vector<uint32_t> with = Draw(drawer);
        const auto renderers = enemy->GetComponentsInChildren<Renderer>();
        for (Renderer* r : renderers) r->setEnabled(false);
        std::vector<uint32_t> without = Draw(drawer);
        for (Renderer* r : renderers) r->setEnabled(true);
        return {with, without};
    }
    // Pixels that differ between two frames in the rows [top, bottom) and columns [left, right).
    static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int top,
                         int bottom, int left, int right) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += a[y * kWidth + x] != b[y * kWidth + x];
        return n;
    }
    void SetUp() override {
        ShippedDataTest::SetUp();
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        ShippedDataTest::TearDown();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(BurrowDrawTest, ShowsOnlyWhatHasClimbedOutOfTheGround) {
    GlobalValue::levelPlaying = 1;
    SceneManager::LoadScene("1");
    Frames(30);  // before the level's own enemies come
    GameObject* original = Resources::Load("[Enemy] E7");
    ASSERT_NE(original, nullptr);
    // Standing on the ground at x = 3: its box (1.6 tall) centred 0.8 above the ground line.
    GameObject* e7 = Instantiate(original, Vec3{3, -2.2f, 0}, Quat::identity());
    ASSERT_NE(e7, nullptr);
    // Its columns on the screen, with room for its weapon.
    const int left = kWidth / 2 + 2 * 27, right = kWidth / 2 + 4 * 27;
    runtime::sdl::FrameDrawer drawer(renderer);
    // A third into the climb most of it is still under the ground; half-way, the legs.
    for (int frames : {20, 12}) {
        SCOPED_TRACE(frames);
        Frames(frames);
        const auto [with, without] = WithAndWithout(drawer, e7);
        EXPECT_GT(Differing(with, without, kGroundRow - 27, kGroundRow, left, right), 40)
            << "what has come out shows";
        EXPECT_EQ(Differing(with, without, kGroundRow + 2, kHeight, left, right), 0)
            << "nothing of it shows below the ground line";
    }
    Frames(60);  // out and walking: it stands on the ground like any other enemy
    const auto [with, without] = WithAndWithout(drawer, e7);
    EXPECT_GT(Differing(with, without, kGroundRow - 40, kGroundRow, 0, kWidth), 40);
}

TEST_F(BurrowDrawTest, KilledWhileClimbingItDiesUnderTheGroundLine) {
    GlobalValue::levelPlaying = 1;
    SceneManager::LoadScene("1");
    Frames(30);
    GameObject* original = Resources::Load("[Enemy] E7");
    ASSERT_NE(original, nullptr);
    GameObject* e7 = Instantiate(original, Vec3{3, -2.2f, 0}, Quat::identity());
    ASSERT_NE(e7, nullptr);
    Frames(20);  // a third into the climb
    Enemy* enemy = e7->GetComponent<Enemy>();
    ASSERT_NE(enemy, nullptr);
    enemy->TakeDamage(FLT_MAX, {0, 0}, {3, -2}, nullptr, BODYPART::BODY, nullptr);
    ASSERT_EQ(enemy->enemyState, ENEMYSTATE::DEATH);
    const int left = kWidth / 2 + 2 * 27, right = kWidth / 2 + 4 * 27;
    runtime::sdl::FrameDrawer drawer(renderer);
    // Through its death, up to the fade.
    for (int frames : {1, 10, 20}) {
        SCOPED_TRACE(frames);
        Frames(frames);
        const auto [with, without] = WithAndWithout(drawer, e7);
        EXPECT_GT(Differing(with, without, 0, kGroundRow, left, right), 40)
            << "its death shows above the ground";
        EXPECT_EQ(Differing(with, without, kGroundRow + 2, kHeight, left, right), 0)
            << "nothing of it shows below the ground line";
    }
}

}  // namespace
}  // namespace vd
