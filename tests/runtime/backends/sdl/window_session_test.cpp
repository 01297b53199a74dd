// The windowed frame loop under SDL's dummy video driver.
#include "runtime/backends/sdl/window_session.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device.h"
#include "platform/time.h"
#include "runtime/settings_file.h"
#include "tests/support/run_game.h"
#include "tests/support/runtime_fixture.h"

namespace vd::runtime::sdl {
namespace {

class WindowSessionTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // SDL reads the driver names when it initialises video and audio, so both are set before a
        // session opens; the final 1 overrides any value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    static void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowSessionTest, MinimisedWindowRunsNoGameTimeAndClosingQuits) {
    // Declared before the session, so it is destroyed after it, even when an ASSERT returns early.
    test::TempDir dir;
    WindowOptions o;
    const std::string settingsPath = dir.file("settings.json");
    OpenSettings(settingsPath);
    o.width = 640;
    o.height = 360;
    o.mute = true;
    std::string error;
    auto session = WindowSession::Open(o, error);
    ASSERT_TRUE(session) << error;

    session->Run(0.1);
    // Baselines taken after a normal run, so the later differences cover only the minimised
    // stretch.
    const int framesBefore = Time::frameCount();
    EXPECT_GT(framesBefore, 0);
    const float timeBefore = Time::time();

    // Minimised, then the close button a little later (from SDL's timer thread).
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    // The callback captures nothing, as SDL takes a plain function pointer; SDL_PushEvent may be
    // called from another thread.
    SDL_TimerID timer = SDL_AddTimer(
        400,
        [](Uint32, void*) -> Uint32 {
            Push(SDL_QUIT);
            // Zero cancels the timer, so the quit is pushed once.
            return 0;
        },
        nullptr);
    session->Run(60);
    SDL_RemoveTimer(timer);
    EXPECT_TRUE(Device::quitRequested());
    // The frame that read the event still ran; none after it in 0.4 s.
    EXPECT_LE(Time::frameCount() - framesBefore, 1) << "frames ran while minimised";
    // Below the 0.4 s wait, so game time that followed the wall clock would fail here.
    EXPECT_LE(Time::time() - timeBefore, 0.25f);

    // Ends the session before the file is read back; 640 is the width set above.
    session.reset();
    std::string warning;
    EXPECT_EQ(LoadSettings(settingsPath, warning).window.width, 640) << "kept at the end";
    EXPECT_EQ(warning, "");
}

}  // namespace
}  // namespace vd::runtime::sdl
