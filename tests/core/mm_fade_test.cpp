/*
 * Steps fades of a canvas group and of a sprite frame by frame and compares the alpha after each
 * step. A FadeStarter launches the fade as a coroutine from its Start, which reads the starter's
 * fields once, so a test must fill them in before the first frame. The tests then watch the
 * target's alpha and ask the starter whether the coroutine is still running.
 */
#include "core/mm_fade.h"

#include "platform/time.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

// Starts a fade from its Start, inside a frame, as game code does.
class FadeStarter : public Behaviour {
    VD_COMPONENT(FadeStarter)
  public:
    // A set group decides for the canvas fade; renderer is used only when group is null.
    // targetAlpha serves the canvas fade, color the sprite fade.
    Ref<CanvasGroup> group;
    Ref<SpriteRenderer> renderer;
    float duration = 0.5f;
    float targetAlpha = 0;
    Color color;
    Coroutine running;

    void Start() override {
        running = group ? StartCoroutine(MMFade::FadeCanvasGroup(group, duration, targetAlpha))
                        : StartCoroutine(MMFade::FadeSpriteRenderer(renderer, duration, color));
    }
};
VD_REGISTER_COMPONENT(FadeStarter, Behaviour) {}

class MMFadeTest : public test::GameTest {
  protected:
    // Looping tests call this again for each case: a new starter is needed because its Start
    // launches just one fade.
    void SetUp() override {
        GameTest::SetUp();
        group = GameObject::Create("Panel")->AddComponent<CanvasGroup>();
        starter = GameObject::Create("Fader")->AddComponent<FadeStarter>();
    }
    static void Frame(double seconds) { runtime::Engine::Get().Step(seconds); }

    CanvasGroup* group = nullptr;
    FadeStarter* starter = nullptr;
};

TEST_F(MMFadeTest, CanvasGroupReachesTheTargetTheFrameAfterTheDurationPasses) {
    struct Case {
        double frameTime;
        int crossingFrame;  // the frame in which the summed frame times reach 0.5 s
    } cases[] = {{0.2, 3}, {0.25, 2}, {0.3, 2}, {0.5, 1}, {1.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frames of " << c.frameTime << " s");
        SetUp();
        group->alpha = 1;
        starter->group = group;
        starter->duration = 0.5f;
        starter->targetAlpha = 0.25f;
        // A frame shows the time that had passed before it. With 0.2 s frames the first three show
        // 0, 0.2 and 0.4 of 0.5 s, all short of the target, and the fourth sets it exactly.
        for (int f = 1; f <= c.crossingFrame; ++f) {
            Frame(c.frameTime);
            EXPECT_NE(group->alpha, 0.25f) << "frame " << f;
            EXPECT_LE(group->alpha, 1);
            EXPECT_GT(group->alpha, 0.25f);
        }
        Frame(c.frameTime);
        EXPECT_EQ(group->alpha, 0.25f);
        EXPECT_FALSE(starter->IsRunning(starter->running));
    }
}

TEST_F(MMFadeTest, CanvasGroupEasesWithSmoothStep) {
    group->alpha = 0;
    starter->group = group;
    starter->duration = 1;
    starter->targetAlpha = 1;
    // The curve is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625. The first frame
    // shows t = 0, so five frames are needed.
    const float expected[] = {0, 0.15625f, 0.5f, 0.84375f, 1};  // t = 0, 0.25, 0.5, 0.75, 1
    for (float e : expected) {
        Frame(0.25);
        EXPECT_FLOAT_EQ(group->alpha, e);
    }
}

TEST_F(MMFadeTest, TimeScaleZeroHoldsTheFade) {
    group->alpha = 1;
    starter->group = group;
    Time::setTimeScale(0);
    // Two seconds of frames, four times the default duration, so a fade that ignored the time
    // scale would have finished.
    Frames(120);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(starter->IsRunning(starter->running));
    Time::setTimeScale(1);
    Seconds(0.6);
    EXPECT_EQ(group->alpha, 0);
}

TEST_F(MMFadeTest, EndsQuietlyWhenTheTargetIsDestroyed) {
    struct Case {
        bool spriteFade;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spriteFade ? "sprite" : "group");
        SetUp();
        auto* sprite = GameObject::Create("Bar")->AddComponent<SpriteRenderer>();
        if (c.spriteFade)
            starter->renderer = sprite;
        else
            starter->group = group;
        Seconds(0.2);
        ASSERT_TRUE(starter->IsRunning(starter->running));
        // Removes the target but keeps the starter, so the coroutine is still resumed and has to
        // notice the loss and end by itself.
        Destroy(c.spriteFade ? sprite->gameObject() : group->gameObject());
        Frames(2);
        EXPECT_FALSE(starter->IsRunning(starter->running));
    }
}

TEST_F(MMFadeTest, SpriteRendererTakesTheColourAndFadesOnlyAlpha) {
    auto* sprite = GameObject::Create("Bar")->AddComponent<SpriteRenderer>();
    sprite->color = {0.2f, 0.4f, 0.6f, 1};
    starter->renderer = sprite;
    starter->duration = 0.5f;
    starter->color = {1, 0, 0, 0.3f};
    // The first frame is at t = 0: the colour is already red, while alpha keeps its starting value
    // of 1 and not the 0.3 of the target colour.
    Frame(0.25);
    EXPECT_EQ(sprite->color, (Color{1, 0, 0, 1})) << "rgb at once, alpha from where it was";
    Frame(0.25);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.65f);  // smoothstep(1, 0.3, 0.5)
    EXPECT_EQ(sprite->color.r, 1);
    Frame(0.25);
    EXPECT_EQ(sprite->color, (Color{1, 0, 0, 0.3f}));
}

}  // namespace
}  // namespace vd
