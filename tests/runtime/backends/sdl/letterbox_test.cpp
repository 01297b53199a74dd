// The fixed logical screen in windows of three shapes: the bars, and where a click lands.
#include "runtime/backends/sdl/letterbox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/input.h"
#include "runtime/backends/sdl/game_window.h"
#include "tests/support/runtime_fixture.h"

namespace vd::runtime::sdl {
namespace {

struct Case {
    int windowW, windowH;
    float scale, offsetX, offsetY;
    Vec2 click;    // window pixel, y down
    Vec2 logical;  // where the game sees it, y up
};

// Exact fit; a 4:3 window (bars above and below); an ultra-wide one (bars at the sides).
const Case kCases[] = {
    {1920, 1080, 1, 0, 0, {960, 540}, {960, 540}},
    {1920, 1080, 1, 0, 0, {0, 0}, {0, 1080}},
    {1280, 960, 2.0f / 3, 0, 120, {640, 480}, {960, 540}},
    {1280, 960, 2.0f / 3, 0, 120, {1280, 840}, {1920, 0}},
    {1280, 960, 2.0f / 3, 0, 120, {640, 60}, {960, 1170}},  // on the top bar: off screen
    {2560, 1080, 1, 320, 0, {320, 0}, {0, 1080}},
    {2560, 1080, 1, 320, 0, {2240, 1080}, {1920, 0}},
    {2560, 1080, 1, 320, 0, {100, 540}, {-220, 540}},  // on the left bar
};

std::string Describe(const Case& c) {
    return std::to_string(c.windowW) + "x" + std::to_string(c.windowH) + " click " +
           std::to_string(c.click.x) + "," + std::to_string(c.click.y);
}

TEST(LetterboxTest, FitsAndMapsBothWays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(Describe(c));
        Letterbox lb = Letterbox::Fit(c.windowW, c.windowH);
        EXPECT_FLOAT_EQ(lb.scale, c.scale);
        EXPECT_FLOAT_EQ(lb.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(lb.offsetY, c.offsetY);
        Vec2 l = lb.WindowToLogical(c.click);
        EXPECT_NEAR(l.x, c.logical.x, 0.01);
        EXPECT_NEAR(l.y, c.logical.y, 0.01);
        Vec2 back = lb.LogicalToWindow(l);
        EXPECT_NEAR(back.x, c.click.x, 0.01);
        EXPECT_NEAR(back.y, c.click.y, 0.01);
        const bool onScreen =
            c.logical.x >= 0 && c.logical.x <= 1920 && c.logical.y >= 0 && c.logical.y <= 1080;
        EXPECT_EQ(lb.Covers(c.click), onScreen);
    }
}

TEST(LetterboxTest, EmptyWindowKeepsAUsableScale) {
    Letterbox lb = Letterbox::Fit(0, 0);
    EXPECT_EQ(lb.scale, 1);
    Vec2 l = lb.WindowToLogical({10, 10});
    EXPECT_TRUE(std::isfinite(l.x) && std::isfinite(l.y));
}

class WindowPointerTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
};

// The same clicks through a real (dummy-driver) window's event path into the game's input.
TEST_F(WindowPointerTest, ClicksReachTheGameInLogicalCoordinates) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(Describe(c));
        WindowSettings s;
        s.width = c.windowW;
        s.height = c.windowH;
        std::string error;
        auto window = GameWindow::Open(s, error);
        ASSERT_TRUE(window) << error;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(window->renderer(), &w, &h);
        ASSERT_EQ(w, c.windowW);
        ASSERT_EQ(h, c.windowH);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(c.click.x);
        e.button.y = static_cast<int>(c.click.y);
        SDL_PushEvent(&e);
        window->PumpEvents(Letterbox::Fit(w, h));
        Frames(1);
        EXPECT_TRUE(Input::pointerDown());
        EXPECT_NEAR(Input::pointerPosition().x, c.logical.x, 0.01);
        EXPECT_NEAR(Input::pointerPosition().y, c.logical.y, 0.01);
    }
}

}  // namespace
}  // namespace vd::runtime::sdl
