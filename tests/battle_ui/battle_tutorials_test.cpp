// The tutorials of the shipped battle scene: level 1's hint and level 4's booster tutorial,
// each in its own level only.
#include <string>

#include "battle_ui/menu_manager.h"
#include "core/global_value.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "runtime/data/data_source.h"
#include "tests/support/shipped_data_fixture.h"
#include "weapons/archer_manager.h"

namespace vd {
namespace {

using runtime::Engine;

class BattleTutorialsTest : public test::ShippedDataTest {
  protected:
    // Loads the level and runs until its unlisted tutorials are gone.
    static void LoadLevel(int level) {
        GlobalValue::levelPlaying = level;
        SceneManager::LoadScene(std::to_string(level));
        Frames(2);
    }
    static void PressAt(Vec2 at) {
        Input::QueuePointerDown(at);
        Input::QueuePointerUp(at);
        Frames(2);
    }
    // A tap on the sky, where no button is.
    static void TapTheSky() { PressAt({Screen::width() * 0.5f, Screen::height() * 0.65f}); }
    static void Press(const Ref<Button>& button) {
        Rect r;
        ASSERT_TRUE(EventSystem::ScreenRectOf(button->gameObject(), r));
        PressAt(r.center());
    }
    static bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    // Whether game time stands still over a few frames.
    static bool Frozen() {
        const float t = Time::time();
        Frames(5);
        return Time::time() == t && Time::timeScale() == 0;
    }
};

TEST_F(BattleTutorialsTest, EachTutorialIsInItsOwnLevelOnly) {
    for (int level : {1, 2, 4, 5}) {
        SCOPED_TRACE(level);
        LoadLevel(level);
        EXPECT_EQ(static_cast<bool>(MenuManager::Instance->objTutorial), level == 1);
        EXPECT_EQ(static_cast<bool>(MenuManager::Instance->objTutorialImage), level == 1);
        ArcherManager* m = ArcherManager::Instance.get();
        ASSERT_NE(m, nullptr);
        for (const Ref<GameObject>* part :
             {&m->objTutorial1, &m->objTutorial2, &m->objTutorialText1, &m->objTutorialText2})
            EXPECT_EQ(static_cast<bool>(*part), level == 4);
    }
}

TEST_F(BattleTutorialsTest, LevelOneHintStopsTheBattleUntilATapAndShowsOnce) {
    LoadLevel(1);
    MenuManager* menu = MenuManager::Instance.get();
    const Ref<GameObject> overlay = menu->objTutorial, hint = menu->objTutorialImage;
    // Level 1 is won in under 12 s, so its hint comes before the enemies do.
    Seconds(4.8);
    EXPECT_FALSE(Shown(hint));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Seconds(0.3);
    ASSERT_TRUE(Shown(hint));
    EXPECT_TRUE(Frozen());
    menu->Pause();
    EXPECT_FALSE(Shown(menu->PauseUI)) << "no pausing over the hint";

    TapTheSky();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(overlay));
    EXPECT_TRUE(GlobalValue::isBattleTutorialSeen());

    LoadLevel(1);
    EXPECT_FALSE(Shown(MenuManager::Instance->objTutorial));
    Seconds(14);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the second battle runs on";
}

TEST_F(BattleTutorialsTest, LevelFourWaitsForTheFullBigBallGaugeAndItsPress) {
    Store::SetInt("GameMode100Idle", 0);  // "50% idle": taps charge the gauges
    LoadLevel(4);
    ArcherManager* m = ArcherManager::Instance.get();
    ASSERT_NE(m, nullptr);
    Seconds(1.5);
    EXPECT_TRUE(Shown(m->objTutorial2));
    EXPECT_TRUE(Shown(m->objTutorialText1)) << "the text for taps";
    EXPECT_FALSE(Shown(m->objTutorialText2));
    EXPECT_FALSE(Shown(m->objTutorial1));

    // The archer gauge fills after 17 taps, the half-full big ball's after 21.
    for (int i = 0; i < 20; ++i) TapTheSky();
    EXPECT_TRUE(m->buttonBoosterArcher->interactable);
    EXPECT_FALSE(Shown(m->objTutorial1));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    TapTheSky();
    EXPECT_TRUE(Shown(m->objTutorial1));
    EXPECT_FALSE(Shown(m->objTutorial2));
    EXPECT_TRUE(Frozen());
    Press(m->buttonBoosterArcher);
    EXPECT_TRUE(Frozen()) << "only the big ball's press ends the wait";

    Press(m->buttonBoosterSkill);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(m->objTutorial1));
    EXPECT_TRUE(Shown(m->objBigBallCannon));
}

// Neither the pause button nor the back key may end a tutorial's stop; its own answer does,
// and pausing works again after it.
TEST_F(BattleTutorialsTest, PauseAndBackAreRefusedWhileATutorialHoldsTheGame) {
    struct Case {
        int level;
        bool byBackKey;
    };
    for (const Case c : {Case{1, false}, Case{1, true}, Case{4, false}, Case{4, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << (c.byBackKey ? " back" : " pause"));
        GlobalValue::isBattleTutorialSeen(false);
        Store::SetInt("GameMode100Idle", c.level == 4 ? 0 : 1);
        LoadLevel(c.level);
        MenuManager* menu = MenuManager::Instance.get();
        ArcherManager* m = ArcherManager::Instance.get();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(m, nullptr);
        if (c.level == 1) {
            Seconds(5.1);
            ASSERT_TRUE(Shown(menu->objTutorialImage));
        } else {
            Seconds(1.5);
            for (int i = 0; i < 21; ++i) TapTheSky();
            ASSERT_TRUE(Shown(m->objTutorial1));
        }
        const auto pressPause = [&] {
            if (c.byBackKey) {
                Input::QueueKeyDown("Escape");
                Frames(1);
            } else {
                menu->Pause();
            }
        };
        ASSERT_TRUE(Frozen());
        for (int press = 0; press < 2; ++press) {
            pressPause();
            EXPECT_FALSE(Shown(menu->PauseUI));
            EXPECT_TRUE(Frozen()) << "press " << press;
        }

        if (c.level == 1)
            TapTheSky();
        else
            Press(m->buttonBoosterSkill);
        EXPECT_EQ(Time::timeScale(), 1.0f) << "the answer ends the stop";
        pressPause();
        EXPECT_TRUE(Shown(menu->PauseUI));
        EXPECT_TRUE(Frozen());
        pressPause();
        EXPECT_FALSE(Shown(menu->PauseUI));
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
}

// The hint's answer is only that: the tap that ends it charges no gauge in "50% idle", and no
// purchase panel opens over it, since closing one would end the stop without the answer.
TEST_F(BattleTutorialsTest, TheHintsDismissingTapAndPurchasePanelsLeaveTheStopAlone) {
    Store::SetInt("GameMode100Idle", 0);
    Store::SetInt("GameMode25Idle", 0);
    LoadLevel(1);
    MenuManager* menu = MenuManager::Instance.get();
    ArcherManager* m = ArcherManager::Instance.get();
    ASSERT_NE(m, nullptr);
    Seconds(5.1);
    ASSERT_TRUE(Shown(menu->objTutorialImage));

    ASSERT_TRUE(menu->objPotionsPanel);
    menu->OpenPotionsPanel(true);
    EXPECT_FALSE(Shown(menu->objPotionsPanel));
    menu->OpenPotionsPanel(false);
    EXPECT_TRUE(Frozen());

    const float before = m->imageBoosterArcher->fillAmount;
    TapTheSky();
    ASSERT_FALSE(Shown(menu->objTutorial));
    EXPECT_EQ(m->imageBoosterArcher->fillAmount, before);
    TapTheSky();
    EXPECT_GT(m->imageBoosterArcher->fillAmount, before) << "later taps charge as before";
}

}  // namespace
}  // namespace vd
