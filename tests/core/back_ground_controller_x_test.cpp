/*
 * Checks a parallax scroller that turns one horizontal position into texture offsets for three
 * background layers. The position comes either from the camera's distance to where it stood at
 * scene start or, with auto scrolling, from elapsed time. The layers multiply it by their own
 * speeds and wrap the result, so the tests set up a camera and three layers, run frames and
 * compare offsets.
 */
#include "core/back_ground_controller_x.h"

#include <cmath>

#include "platform/time.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class BackGroundControllerXTest : public test::GameTest {
  protected:
    // Some cases change the frame rate.
    void TearDown() override {
        // The engine's settings outlive a test, so a frame rate of 20 left here would reach the
        // tests that follow.
        runtime::Engine::Get().settings() = {};
        GameTest::TearDown();
    }

    void SetUp() override {
        GameTest::SetUp();
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->setTag("MainCamera");
        // A start away from 0 shows whether the scroller measures from the camera's starting point
        // or from the world origin.
        camGo->transform().setPosition({3, 0, -10});
        cam = camGo->AddComponent<Camera>();
        scroller = GameObject::Create("Backgrounds")->AddComponent<BackGroundControllerX>();
        scroller->Background = bg = Layer("BG");
        scroller->Midground = mg = Layer("MG");
        scroller->Forceground = fg = Layer("FG");
    }

    static BackgroundRenderer* Layer(const char* name) {
        auto* r = GameObject::Create(name)->AddComponent<BackgroundRenderer>();
        // A non-zero y lets the tests see that scrolling changes x alone.
        r->textureOffset = {0, 0.5f};
        return r;
    }

    Camera* cam = nullptr;
    BackGroundControllerX* scroller = nullptr;
    BackgroundRenderer *bg = nullptr, *mg = nullptr, *fg = nullptr;
};

TEST_F(BackGroundControllerXTest, FollowingTheCameraShiftsEachLayerByItsSpeed) {
    struct Case {
        float moved;  // camera x relative to where it was at scene start
        // The layers move 0.1, 0.2 and 0.3 per unit of camera travel, and whole textures are
        // dropped. At 4 units that is 0.4, 0.8 and 1.2, the last wrapping to 0.2. The remainder
        // keeps its sign, so -2.5 units gives -0.25 and not 0.75.
        float bg, mg, fg;
    } cases[] = {
        {25, 0.5f, 0.0f, 0.5f},          // 2.5, 5 and 7.5, each kept below 1
        {-2.5f, -0.25f, -0.5f, -0.75f},  // left of the start: negative offsets
        {0, 0, 0, 0},
        {4, 0.4f, 0.8f, 0.2f},
    };
    scroller->autoScrolling = false;
    Frames(1);
    // The test assigns no target: the scroller has picked up the main camera by itself and noted
    // its x of 3 as the start.
    EXPECT_EQ(scroller->target.get(), cam);
    EXPECT_EQ(scroller->startPosX, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "moved " << c.moved);
        cam->transform().setPosition({3 + c.moved, 0, -10});
        Frames(2);  // at 60 fps not every frame has a physics step
        EXPECT_FLOAT_EQ(scroller->x, c.moved);
        EXPECT_NEAR(bg->textureOffset.x, c.bg, 1e-5);
        EXPECT_NEAR(mg->textureOffset.x, c.mg, 1e-5);
        EXPECT_NEAR(fg->textureOffset.x, c.fg, 1e-5);
        EXPECT_EQ(mg->textureOffset.y, 0.5f) << "y is left alone";
    }
}

TEST_F(BackGroundControllerXTest, AutoScrollingAdvancesByPhysicsStepsOrByFrames) {
    struct Case {
        BackGroundControllerX::Follow timeBase;
        double fps;
        int frames;
        // Elapsed time in seconds, frames / fps: 30 / 60 and 10 / 20 are both 0.5. The scroller's
        // speed of 2 turns it into 1 unit of travel.
        float x;
    } cases[] = {
        // 0.5 s at 0.02 s per step is 25 steps, whatever the frame rate.
        {BackGroundControllerX::Follow::FixedUpdate, 60, 30, 0.5f},
        {BackGroundControllerX::Follow::FixedUpdate, 20, 10, 0.5f},
        {BackGroundControllerX::Follow::Update, 20, 10, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fps " << c.fps);
        // Replaces the camera, the scroller and the layers, so the position and time base of the
        // previous case do not carry over.
        SetUp();
        runtime::Engine::Get().settings().fps = c.fps;
        scroller->timeBase = c.timeBase;
        scroller->autoScrollingSpeed = 2;
        Frames(1);  // scene start
        // Measured after the first frame, so whatever scene start adds to the position is left out
        // of the distance.
        const float x0 = scroller->x;
        Frames(c.frames);
        EXPECT_NEAR(scroller->x - x0, c.x * 2, 1e-4);
        // The offset follows from the whole position, not from a sum of wrapped steps.
        EXPECT_NEAR(fg->textureOffset.x, std::fmod(scroller->x * 0.3f, 1.0f), 1e-5);
        cam->transform().setPosition({-50, 0, -10});
        const float before = scroller->x;
        // Two frames, since a single one at 60 fps may pass without a physics step.
        Frames(2);
        EXPECT_GT(scroller->x, before) << "the camera plays no part";
    }
}

TEST_F(BackGroundControllerXTest, HoldsStillAtTimeScaleZeroAndSkipsEmptyLayers) {
    // The fixture's mg still points at the layer, so its offset can be checked after the scroller
    // has let go of it.
    scroller->Midground = nullptr;
    Frames(1);
    Time::setTimeScale(0);
    const float x = scroller->x;
    Frames(30);
    EXPECT_EQ(scroller->x, x);
    Time::setTimeScale(1);
    Seconds(1);
    EXPECT_GT(scroller->x, x);
    EXPECT_EQ(mg->textureOffset.x, 0) << "a layer taken out is no longer moved";
    EXPECT_GT(bg->textureOffset.x, 0);
}

}  // namespace
}  // namespace vd
