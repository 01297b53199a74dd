// The real executable in a real window on a virtual X display: a battle is drawn where its
// scene puts things, and a scripted click on the pause button brings up the pause panel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "tests/support/run_game.h"

namespace vd {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
// Window pixels per logical pixel: the game lays out for 1920 x 1080.
constexpr float kScale = kWidth / 1920.0f;

struct Rgb {
    int r, g, b;
};

bool HaveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

class Screenshot {
  public:
    explicit Screenshot(const std::string& path) {
        if (SDL_Surface* s = SDL_LoadBMP(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Screenshot() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return surface_ && surface_->w == kWidth && surface_->h == kHeight; }

    // The pixel at a logical point (origin bottom-left, y up).
    Rgb At(float lx, float ly) const {
        const int x = static_cast<int>(lx * kScale), y = static_cast<int>((1080 - ly) * kScale);
        const Uint32 p = static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                static_cast<int>(p & 0xff)};
    }
    int DistinctColours() const {
        std::set<Uint32> seen;
        const auto* px = static_cast<const Uint32*>(surface_->pixels);
        for (int i = 0; i < surface_->w * surface_->h; i += 7) seen.insert(px[i] & 0xffffff);
        return static_cast<int>(seen.size());
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// A colour from the scene data, as 0..255 channels.
Rgb Of(float r, float g, float b) {
    return {static_cast<int>(r * 255 + 0.5f), static_cast<int>(g * 255 + 0.5f),
            static_cast<int>(b * 255 + 0.5f)};
}

::testing::AssertionResult Near(const char* what, Rgb got, Rgb want, int tolerance = 24) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << ": got " << got.r << "," << got.g << "," << got.b << ", want " << want.r
           << "," << want.g << "," << want.b;
}

struct WindowRun {
    int status = -1;
    std::string out, err;
};

WindowRun RunInWindow(const test::TempDir& dir, const std::string& name,
                      const std::string& script) {
    std::ofstream(dir.file(name + ".jsonl")) << script;
    // Under the sanitizers the desktop libraries (X11, the message bus) keep allocations past
    // exit that are not the game's; memory errors are still caught, and the game's own leaks
    // are checked in process under the dummy driver.
    const std::string cmd =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" timeout 120 xvfb-run -a -s "
        "'-screen 0 " +
        std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24' '" + VALDRENNE_BINARY +
        "' --data '" + VALDRENNE_DATA_DIR + "' --save '" + dir.file("store.dat") +
        "' --mute --window --geometry " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
        " --script '" + dir.file(name + ".jsonl") + "' --screenshot '" + dir.file(name + ".bmp") +
        "' >'" + dir.file(name + ".out") + "' 2>'" + dir.file(name + ".err") + "'";
    WindowRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = test::slurp(dir.file(name + ".out"));
    r.err = test::slurp(dir.file(name + ".err"));
    return r;
}

// World position printed by the driver's "position" command.
bool PositionOf(const std::string& out, const std::string& object, float& x, float& y) {
    std::smatch m;
    const std::regex re("\\{\"object\":\"" + object +
                        "\",\"position\":\\[([-0-9.e]+),([-0-9.e]+)\\]");
    if (!std::regex_search(out, m, re)) return false;
    x = std::stof(m[1]);
    y = std::stof(m[2]);
    return true;
}

// The battle camera: at the origin, 5 units half-height, over 1080 logical pixels.
float WorldToLogicalX(float x) {
    return 960 + x * 108;
}
float WorldToLogicalY(float y) {
    return 540 + y * 108;
}

TEST(WindowXvfbTest, BattleIsDrawnWhereTheSceneSaysAndPauseShowsItsPanel) {
    if (!HaveXvfb()) {
        const char* ci = std::getenv("CI");
        if (ci && *ci) FAIL() << "Xvfb is missing in CI: scripts/install-deps.sh installs it";
        GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb xauth); the window test "
                        "needs a virtual display";
    }
    test::TempDir dir;
    const std::string battle =
        "{\"do\":\"load\",\"scene\":\"1\"}\n{\"do\":\"frames\",\"n\":120}\n"
        "{\"do\":\"position\",\"object\":\"Fortress\"}\n{\"do\":\"position\",\"object\":\"Ground\"}"
        "\n";
    WindowRun run = RunInWindow(dir, "battle", battle);
    ASSERT_EQ(run.status, 0) << run.err;
    Screenshot shot(dir.file("battle.bmp"));
    ASSERT_TRUE(shot.ok()) << "no screenshot of " << kWidth << "x" << kHeight << "; " << run.err;
    EXPECT_GT(shot.DistinctColours(), 8) << "the frame is blank";

    float fx = 0, fy = 0, gx = 0, gy = 0;
    ASSERT_TRUE(PositionOf(run.out, "Fortress", fx, fy)) << run.out;
    ASSERT_TRUE(PositionOf(run.out, "Ground", gx, gy)) << run.out;
    // Level 1 plays in the first world: its palette (docs/art.md) shows where things are.
    const Rgb skyTop = Of(0x8F / 255.0f, 0xB3 / 255.0f, 0xC9 / 255.0f);
    const Rgb skyLow = Of(0xD3 / 255.0f, 0xE2 / 255.0f, 0xE6 / 255.0f);
    const Rgb farHills = Of(0xA9 / 255.0f, 0xBD / 255.0f, 0xB4 / 255.0f);
    const Rgb soil = Of(0x4F / 255.0f, 0x66 / 255.0f, 0x39 / 255.0f);
    // The wall's centre is plain stone (#A89C86), between its courses.
    EXPECT_TRUE(Near("wall", shot.At(WorldToLogicalX(fx), WorldToLogicalY(fy)),
                     Of(0.659f, 0.612f, 0.525f)));
    EXPECT_TRUE(Near("beside the wall", shot.At(WorldToLogicalX(fx + 1.5f), WorldToLogicalY(fy)),
                     farHills));
    EXPECT_TRUE(Near("battlefield", shot.At(960, WorldToLogicalY(gy)), soil));
    // Halfway up the sky's gradient, on the open field.
    const Rgb skyMiddle = {(skyTop.r + skyLow.r) / 2, (skyTop.g + skyLow.g) / 2,
                           (skyTop.b + skyLow.b) / 2};
    EXPECT_TRUE(Near("sky", shot.At(960, 700), skyMiddle, 32));
    // Health bar: top left, full (life green, docs/art.md) at the start; the wave bar: top
    // centre, its far end still the dark trough.
    EXPECT_TRUE(
        Near("health bar", shot.At(180, 1016), Of(0x5C / 255.0f, 0xC4 / 255.0f, 0x6A / 255.0f)));
    EXPECT_TRUE(Near("wave bar", shot.At(960 + 250, 1018), Of(0.19f, 0.2f, 0.24f), 40));
    EXPECT_TRUE(Near("above the bars", shot.At(600, 1075), skyTop));

    const std::string pause =
        battle +
        "{\"do\":\"click\",\"object\":\"Canvas/UI/ButtonPause\"}\n"
        "{\"do\":\"frames\",\"n\":3}\n{\"do\":\"active\",\"object\":\"Canvas/PauseUI\"}\n";
    WindowRun paused = RunInWindow(dir, "pause", pause);
    ASSERT_EQ(paused.status, 0) << paused.err;
    EXPECT_NE(paused.out.find("{\"active\":true}"), std::string::npos) << paused.out;
    Screenshot pshot(dir.file("pause.bmp"));
    ASSERT_TRUE(pshot.ok()) << paused.err;
    // The panel dims the battle behind it and shows its Resume button (gold, the main action)
    // at the centre, beside its label.
    const Rgb dimmed = pshot.At(400, 700);
    const Rgb behind = shot.At(400, 700);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (behind.r + behind.g + behind.b) / 2) << "not dimmed";
    EXPECT_TRUE(Near("resume button", pshot.At(1080, 540 + 120),
                     Of(0xF2 / 255.0f, 0xC1 / 255.0f, 0x4E / 255.0f), 32));
}

}  // namespace
}  // namespace vd
