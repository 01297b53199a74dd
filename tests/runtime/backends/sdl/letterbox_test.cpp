// The fixed logical screen in windows of three shapes: the bars, and where a click lands.
#include "runtime/backends/sdl/letterbox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/device.h"
#include "platform/input.h"
#include "runtime/backends/sdl/game_window.h"
#include "tests/support/runtime_fixture.h"

namespace vd::runtime::sdl {
namespace {

using runtime::Engine;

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

// What each desktop event does to the game: the close button quits through the game's quit,
// Escape and the Android back key are the back key, F11 and Alt+Enter toggle fullscreen
// without reaching the game, touch is the pointer, and touch's mouse copy is not.
TEST_F(WindowPointerTest, DesktopEventsBecomeTheGamesInput) {
    auto key = [](SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        return e;
    };
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    SDL_Event touchMouse{};
    touchMouse.type = SDL_MOUSEBUTTONDOWN;
    touchMouse.button.button = SDL_BUTTON_LEFT;
    touchMouse.button.which = SDL_TOUCH_MOUSEID;

    struct Expect {
        bool quit = false, back = false, fullscreen = false, pointer = false;
        const char* key = nullptr;  // a key the game sees go down
        int focus = -1;             // -1: no focus call
    };
    const struct {
        const char* name;
        SDL_Event event;
        Expect want;
    } kCases[] = {
        {"close button", quit, {.quit = true}},
        {"escape", key(SDLK_ESCAPE), {.back = true, .key = "Escape"}},
        {"android back", key(SDLK_AC_BACK), {.back = true, .key = "Escape"}},
        {"space", key(SDLK_SPACE), {.key = "Space"}},
        {"F11", key(SDLK_F11), {.fullscreen = true}},
        {"Alt+Enter", key(SDLK_RETURN, KMOD_LALT), {.fullscreen = true}},
        {"Enter alone", key(SDLK_RETURN), {.key = "Return"}},
        {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), {.focus = 0}},
        {"focus gained", window(SDL_WINDOWEVENT_FOCUS_GAINED), {.focus = 1}},
        {"touch", finger, {.pointer = true}},
        {"mouse copy of a touch", touchMouse, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        WindowSettings s;
        s.width = 1280;
        s.height = 960;
        std::string error;
        auto w = GameWindow::Open(s, error);
        ASSERT_TRUE(w) << error;
        int focus = -1;
        w->onFocus = [&](bool f) { focus = f ? 1 : 0; };
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event e = c.event;
        SDL_PushEvent(&e);
        w->PumpEvents(Letterbox::Fit(1280, 960));
        Frames(1);
        EXPECT_EQ(Device::quitRequested(), c.want.quit);
        EXPECT_EQ(Input::backKeyDown(), c.want.back);
        EXPECT_EQ(w->settings().fullscreen, c.want.fullscreen);
        EXPECT_EQ(Input::pointerDown(), c.want.pointer);
        if (c.want.key) {
            EXPECT_TRUE(Input::GetKeyDown(c.want.key));
        }
        if (c.want.fullscreen) {
            EXPECT_FALSE(Input::GetKeyDown("F11") || Input::GetKeyDown("Return"));
        }
        EXPECT_EQ(focus, c.want.focus);
        if (c.want.pointer) {
            // A quarter across and half down the 1280 x 960 window, inside the 120 pixel bars.
            EXPECT_NEAR(Input::pointerPosition().x, 480, 0.01);
            EXPECT_NEAR(Input::pointerPosition().y, 540, 0.01);
        }
    }
}

}  // namespace
}  // namespace vd::runtime::sdl
