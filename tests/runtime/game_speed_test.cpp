// Battle speed: whole game frames per drawn frame, never a longer frame.
#include "runtime/game_speed.h"

#include <gtest/gtest.h>

#include "platform/game_speed.h"
#include "platform/time.h"
#include "runtime/settings_file.h"
#include "tests/support/run_game.h"
#include "tests/support/runtime_fixture.h"

namespace vd::runtime {
namespace {

class GameSpeedTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The hook captures the fixture, so TearDown has to remove it before the fixture is gone.
        // That removal takes the last entry, so a test that adds an afterFrame hook of its own
        // must remove it first.
        Engine::Get().hooks().afterFrame.push_back([this] { ++draws_; });
    }
    void TearDown() override {
        Engine::Get().hooks().afterFrame.pop_back();
        RuntimeTest::TearDown();
    }
    int draws_ = 0;
};

TEST_F(GameSpeedTest, DrawnFrameRunsWholeFramesAndDrawsOnce) {
    // The frames run are the chosen speed, or 1 when it is not in force, cut to maxFrames and
    // ended early by a frozen time scale. Speed 4 with 3 frames left gives 3, and a freeze in
    // frame 2 gives 2.
    const struct {
        const char* name;
        int speed;
        bool inForce;
        int64_t maxFrames;
        int frozenAfter;  // the frame that sets the time scale to 0 (0: none)
        int64_t frames;   // game frames the drawn frame runs
    } kCases[] = {
        {"x1", 1, true, 100, 0, 1},
        {"x2", 2, true, 100, 0, 2},
        {"x4", 4, true, 100, 0, 4},
        {"x4 not in force (outside battles)", 4, false, 100, 0, 1},
        {"x4 with three frames left to run", 4, true, 3, 0, 3},
        {"x4 stopped by a panel in its second frame", 4, true, 100, 2, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Puts the frame count and the time back to zero for each case, while the hooks stay in
        // place.
        Engine::Get().Reset();
        draws_ = 0;
        ASSERT_TRUE(SetChosenSpeed(c.speed));
        GameSpeed::setInForce(c.inForce);
        int frame = 0;
        std::vector<double> lengths;
        Engine::Get().hooks().beforeFrame.push_back([&] {
            lengths.push_back(Time::unscaledDeltaTime());
            // The count is raised before the comparison and so starts at 1, which is why 0 stands
            // for no freeze. The freezing frame still counts at full length: the time expected
            // below is 2/60.
            if (++frame == c.frozenAfter) Time::setTimeScale(0);
        });
        EXPECT_EQ(RunDrawnFrame(1.0 / 60, c.maxFrames), c.frames);
        // This hook refers to variables of the loop body, so it must go before the case ends.
        Engine::Get().hooks().beforeFrame.pop_back();
        EXPECT_EQ(draws_, 1);
        EXPECT_EQ(Time::frameCount(), c.frames);
        for (double l : lengths) EXPECT_FLOAT_EQ(l, 1.0f / 60) << "never a longer frame";
        EXPECT_FLOAT_EQ(Time::time(), c.frames / 60.0f);
    }
}

TEST_F(GameSpeedTest, StopEndsTheDrawnFrameAfterTheFrameThatSawIt) {
    SetChosenSpeed(4);
    GameSpeed::setInForce(true);
    // The condition becomes true in the second of four possible frames. That frame is finished and
    // the other two are not run.
    EXPECT_EQ(RunDrawnFrame(1.0 / 60, 100, [] { return Time::frameCount() == 2; }), 2);
    EXPECT_EQ(draws_, 1);
}

TEST_F(GameSpeedTest, CycleGoesOneTwoFourAndIsRemembered) {
    test::TempDir dir;
    OpenSettings(dir.file("settings.json"));
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        GameSpeed::Cycle();
        seen.push_back(GameSpeed::chosen());
    }
    // The choice starts at 1, so the four steps give 2, 4, 1 and 2.
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 1, 2}));
    std::string warning;
    // Nothing here saves explicitly, so reading 2 from the file shows that Cycle wrote it.
    EXPECT_EQ(LoadSettings(dir.file("settings.json"), warning).speed, 2);
    EXPECT_FALSE(SetChosenSpeed(3));
    EXPECT_EQ(GameSpeed::chosen(), 2);
}

}  // namespace
}  // namespace vd::runtime
