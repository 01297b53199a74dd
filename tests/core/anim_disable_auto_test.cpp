/*
 * Checks an effect object that switches itself off once its animation clip has run, and takes a
 * random size and sprite when it is enabled. The fixture builds the effect with or without an
 * animator, and the tests count frames at 60 per second until it disappears. Enabling it again,
 * through the component or the whole object, must start a full new lifetime. The clip length
 * lookup it is compared with is tested directly at the end.
 */
#include "core/anim_disable_auto.h"

#include <memory>

#include "core/animation_helper.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

// One state whose clip "clipTrigger" lasts 0.5 s.
AnimatorControllerRef Controller() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "hit_fx";
    AnimatorController::State s;
    s.name = "Play";
    // The clip's name differs from the state's, so a lookup that matches the wrong one is noticed.
    s.clip = "clipTrigger";
    s.length = 0.5f;
    c->states.push_back(s);
    return c;
}

class AnimDisableAutoTest : public test::GameTest {
  protected:
    // Built inactive and switched on, as the pool hands effects out.
    AnimDisableAuto* Effect(const char* clipName, bool withAnimator) {
        go = GameObject::Create("HitFX");
        go->SetActive(false);
        // The depth of 3 differs from the width and height, so the test can tell that z survives
        // the random resizing.
        go->transform().setLocalScale({2, 2, 3});
        if (withAnimator) go->AddComponent<Animator>()->runtimeAnimatorController = Controller();
        auto* fx = go->AddComponent<AnimDisableAuto>();
        fx->clipName = clipName;
        go->SetActive(true);
        return fx;
    }
    GameObject* go = nullptr;
};

TEST_F(AnimDisableAutoTest, HidesAfterTheClipLengthOrAtOnceWithoutOne) {
    struct Case {
        const char* what;
        const char* clip;
        bool withAnimator;
        // The number of the frame that hides the effect: 0.5 s at 60 frames per second is 30, so
        // it is still active after 29. With no clip length to wait for, the first frame hides it.
        int framesShown;
    };
    const Case cases[] = {
        {"clip of 0.5 s", "clipTrigger", true, 30},
        {"unknown clip name", "Explode", true, 1},
        {"no animator", "clipTrigger", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runtime::Engine::Get().Reset();
        Effect(c.clip, c.withAnimator);
        Frames(c.framesShown - 1);
        EXPECT_TRUE(go->activeSelf());
        Frames(1);
        EXPECT_FALSE(go->activeSelf());
    }
}

TEST_F(AnimDisableAutoTest, EachActivationRestartsTheLifetimeAndRedrawsTheLook) {
    auto red = std::make_shared<Sprite>();
    auto blue = std::make_shared<Sprite>();
    GameObject* lookHolder = GameObject::Create("look");
    auto* renderer = lookHolder->AddComponent<SpriteRenderer>();

    AnimDisableAuto* fx = Effect("clipTrigger", true);
    EXPECT_EQ(fx->oriSize, Vec3(2, 2, 3));
    // Set after the first activation, so it is the re-enabling below that first draws from these
    // sprites.
    fx->RandomSprite = {red, blue};
    fx->SpriteRandom = renderer;
    Frames(20);
    // 20 of the 30 frames have passed here. The effect must then last 29 more, which fails if the
    // first countdown is still running and ends after 10.
    fx->setEnabled(false);
    fx->setEnabled(true);  // restarted before the first lifetime ran out
    // The first pass covers the component being re-enabled, the second the object being switched
    // on again at the end of the first.
    for (int i = 0; i < 2; ++i) {
        const Vec3 s = go->transform().localScale();
        EXPECT_GE(s.x, 0.5f);
        EXPECT_LE(s.x, 1.0f);
        EXPECT_GE(s.y, 0.5f);
        EXPECT_LE(s.y, 1.0f);
        EXPECT_FLOAT_EQ(s.z, 3) << "the creation depth stays";
        EXPECT_TRUE(renderer->sprite == red || renderer->sprite == blue);
        Frames(29);
        EXPECT_TRUE(go->activeSelf()) << "activation " << i;
        Frames(1);
        EXPECT_FALSE(go->activeSelf()) << "activation " << i;
        // Cleared so that the next pass can find red or blue only if the activation draws again.
        renderer->sprite = nullptr;
        go->SetActive(true);
    }
}

TEST_F(AnimDisableAutoTest, AnimationLengthNeedsAReadyAnimator) {
    Effect("clipTrigger", true);
    Animator* anim = go->GetComponent<Animator>();
    EXPECT_FLOAT_EQ(AnimationHelper::getAnimationLength(anim, "clipTrigger"), 0.5f);
    EXPECT_FLOAT_EQ(AnimationHelper::getAnimationLength(anim, "Play"), 0) << "a state, not a clip";
    EXPECT_FLOAT_EQ(AnimationHelper::getAnimationLength(nullptr, "clipTrigger"), 0);
    // An animator on an inactive object reports 0 even for a clip it has.
    go->SetActive(false);
    EXPECT_FLOAT_EQ(AnimationHelper::getAnimationLength(anim, "clipTrigger"), 0);
}

}  // namespace
}  // namespace vd
