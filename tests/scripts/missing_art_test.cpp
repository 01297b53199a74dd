// The missing-art check: every scene and template of the data loads and draws with its art.
// A sprite or clip that is named but missing fails the load; the window backend reports what
// it drew as a labelled outline (no sprite) or could not draw.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_value.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "runtime/backends/sdl/contact_sheet.h"
#include "runtime/backends/sdl/frame_drawer.h"
#include "runtime/data/data_source.h"
#include "runtime/engine.h"
#include "tests/support/shipped_data_fixture.h"

namespace vd {
namespace {

using runtime::Engine;

std::string Joined(const std::set<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

class MissingArtTest : public test::ShippedDataTest {
  protected:
    // Draws the current frame at a quarter of the logical size; what it drew without art.
    static std::set<std::string> DrawFrame() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 480, 270, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        std::set<std::string> missing;
        {
            runtime::sdl::FrameDrawer drawer(r);
            drawer.Draw();
            missing = drawer.missingArt();
        }
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(s);
        return missing;
    }
};

TEST_F(MissingArtTest, EveryTemplateAndSpriteDrawsWithItsArt) {
    std::vector<runtime::sdl::ArtCell> cells;
    std::string error;
    ASSERT_TRUE(runtime::sdl::DrawContactSheet("", cells, error)) << error;
    EXPECT_EQ(cells.size(),
              runtime::sdl::TemplateNames().size() + runtime::sdl::SpriteNames().size());
    for (const auto& c : cells)
        EXPECT_TRUE(c.missingArt.empty()) << (c.isTemplate ? "template " : "sprite ") << c.name
                                          << " draws without art: " << Joined(c.missingArt);
}

// Each scene a while into its life: the splash, the home screen, the tutorial and a battle
// with its enemies on the field.
TEST_F(MissingArtTest, EverySceneDrawsWithItsArt) {
    const struct {
        const char* scene;
        float seconds;
    } kScenes[] = {{"Logo", 1}, {"Menu", 1}, {"Tutorial", 2}, {"1", 9}, {"FlowTest", 0.5f}};
    for (const auto& c : kScenes) {
        SCOPED_TRACE(c.scene);
        GlobalValue::levelPlaying = 1;
        SceneManager::LoadScene(c.scene);
        Frames(static_cast<int>(c.seconds * 60));
        ASSERT_EQ(SceneManager::ActiveSceneName(), c.scene) << "the scene did not load";
        const std::set<std::string> missing = DrawFrame();
        EXPECT_TRUE(missing.empty()) << "drawn without art: " << Joined(missing);
    }
}

}  // namespace
}  // namespace vd
