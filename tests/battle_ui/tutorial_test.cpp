/*
 * Runs the delayed tutorial hint on simulated time and checks when it appears, what dismisses it
 * and when it is skipped. A test builds an overlay in a named scene, advances the clock past the
 * delay of about 12 s, then queues a tap and reads the result. A hint that is up holds the time
 * scale at 0, so that value tells whether the battle is stopped. The seen mark and the "isGameEnd"
 * entry live outside the overlay and decide whether it may show.
 */
#include "battle_ui/tutorial.h"

#include <memory>
#include <string>

#include "core/global_value.h"
#include "platform/input.h"
#include "platform/store.h"
#include "platform/time.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class TutorialTest : public test::GameTest {
  protected:
    // An overlay named `objectName` in scene `sceneName`, its hint hidden, with the default delay.
    Tutorial* Overlay(const std::string& sceneName, const std::string& objectName = "Tutorial") {
        // The scene comes first because the overlay's behaviour depends on the scene name, as the
        // "8" case shows.
        runtime::Engine::Get().SwitchTo(std::make_unique<Scene>(sceneName));
        GameObject* go = GameObject::Create(objectName);
        auto* t = go->AddComponent<Tutorial>();
        t->canvasG = go->AddComponent<CanvasGroup>();
        t->objTutorial = GameObject::Create("Hint", &go->transform());
        t->objTutorial->SetActive(false);
        return t;
    }
    static void Tap() {
        Input::QueuePointerDown({500, 500});
        // The queued press needs a frame to be processed before a test can look at its effect.
        Frames(1);
    }
    static bool Up(const Tutorial* t) {
        return t->gameObject()->activeInHierarchy() && t->objTutorial->activeInHierarchy();
    }
};

TEST_F(TutorialTest, HintStopsTheGameAfterItsDelayUntilATap) {
    Tutorial* t = Overlay("3");
    Seconds(5);
    EXPECT_FLOAT_EQ(t->canvasG->alpha, 0);
    Tap();  // the hint is not up yet: nothing happens
    EXPECT_TRUE(t->gameObject()->activeSelf());

    // 5 s, the tap's frame and 6.9 s come to just under 12 s; the 0.2 s below crosses it.
    Seconds(6.9);
    EXPECT_FALSE(Up(t));
    Seconds(0.2);
    EXPECT_TRUE(Up(t));
    EXPECT_FLOAT_EQ(t->canvasG->alpha, 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    Tap();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(t->gameObject()->activeSelf());
}

TEST_F(TutorialTest, SceneEightIgnoresTapsAndObjectFiveNeverShows) {
    struct Case {
        const char* scene;
        const char* object;
        bool shows, tapDismisses;
    };
    for (const Case& c : {Case{"8", "Tutorial", true, false}, Case{"2", "5", false, false}}) {
        SCOPED_TRACE(testing::Message() << c.scene << " " << c.object);
        // A fresh fixture is needed because the scene "8" case ends with the time scale still at
        // 0, which would keep the next case's clock from running.
        TearDown();
        SetUp();
        Tutorial* t = Overlay(c.scene, c.object);
        Seconds(12.5);
        EXPECT_EQ(Up(t), c.shows);
        Tap();
        // The overlay object stays active in both cases: "8" ignores the tap, and "5" has no hint
        // to dismiss.
        EXPECT_EQ(t->gameObject()->activeSelf(), !c.tapDismisses);
        EXPECT_EQ(Time::timeScale(), c.shows ? 0.0f : 1.0f);
    }
}

TEST_F(TutorialTest, OnceOnlyHintIsMarkedSeenByItsTapAndSkippedInLaterBattles) {
    Tutorial* first = Overlay("1");
    first->showOnce = true;
    Seconds(12.1);
    ASSERT_TRUE(Up(first));
    EXPECT_FALSE(GlobalValue::isBattleTutorialSeen()) << "shown is not yet seen";
    Tap();
    EXPECT_TRUE(GlobalValue::isBattleTutorialSeen());

    Tutorial* again = Overlay("1");
    again->showOnce = true;
    // One frame is enough, as a hint already seen switches its overlay off at the start instead of
    // waiting for the delay.
    Frames(1);
    EXPECT_FALSE(again->gameObject()->activeSelf());
    Seconds(13);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // An overlay shown every time (the tutorial scene's) does not read the mark.
    Tutorial* always = Overlay("Tutorial");
    Seconds(12.1);
    EXPECT_TRUE(Up(always));
}

TEST_F(TutorialTest, HintDueAfterTheBattleHasEndedStaysHiddenAndUnseen) {
    Tutorial* t = Overlay("1");
    t->showOnce = true;
    Seconds(11);
    // Set at 11 s, before the hint is due, so the check at the end of the delay finds the battle
    // over.
    Store::SetInt("isGameEnd", 1);
    Seconds(2);
    EXPECT_FALSE(Up(t));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(GlobalValue::isBattleTutorialSeen()) << "the next battle shows it";
}

}  // namespace
}  // namespace vd
