/*
 * Runs the home scene and its world map through the real menu scene: back key, mode choice, level
 * buttons, paging, unlocking, level loading, promotion dialog, sound and tutorial. Saved progress
 * is written before Home() loads the scene, because the scene reads it while starting. A test then
 * calls the scene's methods or queues input, and runs frames, since much of the result appears one
 * or two frames later. Loops over cases call TearDown and SetUp themselves, so one case's store
 * and scene do not reach the next.
 */
#include <string>
#include <tuple>
#include <vector>

#include "core/black_screen_ui.h"
#include "core/global_value.h"
#include "core/sound_manager.h"
#include "meta/level.h"
#include "meta/main_menu_home_scene.h"
#include "meta/map_controller_ui.h"
#include "meta/quorv_dialog.h"
#include "platform/deployment.h"
#include "platform/device.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tests/meta/meta_scene_fixture.h"

namespace vd {
namespace {

class HomeSceneTest : public test::MetaSceneTest {
  protected:
    // The pointer belongs to the scene just loaded; after another Load it must be fetched again.
    MainMenuHomeScene* Home() {
        Load("Menu");
        return MainMenuHomeScene::Instance.get();
    }
    static MapControllerUI* Map() {
        return MainMenuHomeScene::Instance->MapUI->GetComponent<MapControllerUI>();
    }
    // Searches inactive objects as well, since buttons may be hidden or the map closed. Gives null
    // when no button has that level, and callers use the result unchecked.
    static Level* LevelButton(int level) {
        for (Level* l : FindObjectsOfType<Level>(true))
            if (l->level == level) return l;
        return nullptr;
    }
    // Looks at the whole parent chain, so an object that is switched on under a hidden parent
    // counts as not active.
    static bool Active(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
};

// The steps run in one scene, and each must leave the main screen in order for the next. A press
// that also fell through to a later case would show up as an open quit dialog.
TEST_F(HomeSceneTest, BackKeyTakesTheFirstCaseThatApplies) {
    MainMenuHomeScene* home = Home();
    ASSERT_NE(home, nullptr);
    // Main screen: opens the quit dialog, then closes it again.
    BackKey();
    EXPECT_TRUE(Active(home->objQuitDialog));
    EXPECT_FALSE(Active(home->objButtonMain));
    BackKey();
    EXPECT_FALSE(Active(home->objQuitDialog));
    EXPECT_TRUE(Active(home->objButtonMain));
    // Mode buttons: back to the main buttons.
    home->ChoiceGameMode();
    BackKey();
    EXPECT_FALSE(Active(home->objButtons3));
    EXPECT_TRUE(Active(home->objButtons1));
    // Shop, then map: each closes alone.
    home->OpenShop(true);
    BackKey();
    EXPECT_FALSE(Active(home->ShopUI));
    EXPECT_FALSE(Active(home->objQuitDialog));
    home->OpenMap(true);
    // The map is up a frame after the call; without this the key would be pressed while it is
    // still closed.
    Frames(1);
    ASSERT_TRUE(Active(home->MapUI));
    BackKey();
    EXPECT_FALSE(Active(home->MapUI));
    EXPECT_TRUE(Active(home->objButtonMain));
    // The promotion dialog closes on the press, and that press opens no quit dialog.
    home->OpenQUORVDialog();
    Frames(1);
    BackKey();
    EXPECT_FALSE(Active(home->objQuorvDialog));
    EXPECT_TRUE(Active(home->objButtonMain));
    EXPECT_FALSE(Active(home->objQuitDialog));
}

TEST_F(HomeSceneTest, ModeChoicesAreStoredAndLoggedOnAndroidOnly) {
    for (RuntimePlatform platform : {RuntimePlatform::Desktop, RuntimePlatform::Android}) {
        SCOPED_TRACE(platform == RuntimePlatform::Android ? "android" : "desktop");
        TearDown();
        SetUp();
        trace.events.clear();
        Device::setPlatform(platform);
        MainMenuHomeScene* home = Home();
        home->GameMode0Idle(true);
        EXPECT_EQ(Store::GetInt("GameMode25Idle", 0), 1);
        // The expected -1 differs from the fallback of 0, so the first choice must really write
        // this key.
        EXPECT_EQ(Store::GetInt("GameMode100Idle", 0), -1);
        home->GameMode100Idle(true);
        // Choosing the second mode leaves the first one's mark standing, so both keys read 1 from
        // here on.
        EXPECT_EQ(Store::GetInt("GameMode25Idle", 0), 1) << "never cleared";
        EXPECT_EQ(Store::GetInt("GameMode100Idle", 0), 1);
        Frames(2);
        EXPECT_TRUE(Active(home->MapUI));
        // The store is the same on both platforms; just the logging depends on Android.
        const std::vector<std::string> expected =
            platform == RuntimePlatform::Android
                ? std::vector<std::string>{"n_25_idle", "n_100_idle"}
                : std::vector<std::string>{};
        EXPECT_EQ(trace.Strings("analytics", "name"), expected);
    }
}

TEST_F(HomeSceneTest, MapShowsWonLockedAndNextLevels) {
    struct Case {
        int levelPass;
        int nextLevel;
        int page;  // from 0
        bool firstUnlockShown;
    };
    // Worlds hold ten levels, so with 12 passed the next level, 13, lies on the second page, which
    // is page 1 counted from 0. With nothing passed, level 1 is next on page 0.
    for (Case c : {Case{0, 1, 0, true}, Case{12, 13, 1, false}}) {
        SCOPED_TRACE(c.levelPass);
        TearDown();
        SetUp();
        GlobalValue::LevelPass(c.levelPass);
        for (int l = 1; l <= c.levelPass; ++l) GlobalValue::LevelStar(l, 2);
        MainMenuHomeScene* home = Home();
        // The level buttons write the world to open on; the map reads it when it opens.
        home->OpenMap(true);
        Frames(1);
        Frames(1);
        home->CloseMap();
        home->OpenMap(true);
        Frames(2);
        MapControllerUI* map = Map();
        EXPECT_EQ(map->currentPos, c.page);
        EXPECT_FLOAT_EQ(map->newPosX, -map->step * static_cast<float>(c.page));
        // The first unlock button is offered while nothing is passed and is gone with 12 levels
        // passed.
        EXPECT_EQ(Active(map->objButtonsLevelPass[0]), c.firstUnlockShown);
        Level* next = LevelButton(c.nextLevel);
        EXPECT_TRUE(next->imgOpen->activeSelf());
        EXPECT_TRUE(next->GetComponent<Button>()->interactable);
        // The level after the next one, 2 or 14, is the nearest that must still be locked.
        Level* locked = LevelButton(c.nextLevel + 1);
        EXPECT_TRUE(locked->imgLock->activeSelf());
        EXPECT_FALSE(locked->GetComponent<Button>()->interactable);
        EXPECT_FALSE(locked->star1->activeSelf());
        // With nothing passed there is no button for level 0 to look at.
        if (c.levelPass > 1) {
            Level* passed = LevelButton(c.levelPass);
            EXPECT_TRUE(passed->imgPass->activeSelf());
            EXPECT_TRUE(passed->star2->activeSelf());
            EXPECT_FALSE(passed->star3->activeSelf());
        }
    }
}

TEST_F(HomeSceneTest, PagesWrapAndOnlyLevelSwipesTurnThem) {
    MainMenuHomeScene* home = Home();
    home->OpenMap(true);
    Frames(2);
    MapControllerUI* map = Map();
    const int pages = static_cast<int>(map->Dots.size());
    map->Pre();
    // A page turn takes several frames and blocks further paging meanwhile, so each turn is given
    // time to finish before the next step.
    Seconds(0.3);
    EXPECT_EQ(map->currentPos, pages - 1) << "the first page wraps to the last";
    map->Next();
    Seconds(0.3);
    EXPECT_EQ(map->currentPos, 0) << "the last page wraps to the first";
    EXPECT_FLOAT_EQ(map->newPosX, 0);

    struct Swipe {
        Vec2 move;
        int page;
    };
    // 14 px is a tap; normalised y at 0.5 or beyond is not a page swipe.
    for (Swipe s : {Swipe{{-14, 0}, 0}, Swipe{{-100, 100}, 0}, Swipe{{-100, 50}, 1},
                    Swipe{{100, -50}, 0}, Swipe{{0, -300}, 0}}) {
        SCOPED_TRACE(testing::Message() << s.move.x << "," << s.move.y);
        Input::QueuePointerDown({900, 500});
        Input::QueuePointerUp(Vec2{900, 500} + s.move);
        Frames(2);
        Seconds(0.3);
        EXPECT_EQ(map->currentPos, s.page);
    }
}

TEST_F(HomeSceneTest, StoredWorldIsClampedToThePages) {
    // Pages run from 0 to 7, so a stored 12 must end on the last page and a stored 0 on the first.
    for (auto [stored, page] : {std::pair{0, 0}, std::pair{8, 7}, std::pair{12, 7}}) {
        SCOPED_TRACE(stored);
        TearDown();
        SetUp();
        Store::SetInt("currentWord", stored);
        GlobalValue::LevelPass(70);
        MainMenuHomeScene* home = Home();
        // Written a second time because the level buttons write this key too once the scene loads,
        // and the map reads it on opening.
        Store::SetInt("currentWord", stored);
        home->OpenMap(true);
        Frames(2);
        EXPECT_EQ(Map()->currentPos, page);
        // The dot of the current page is told from the others by its colour.
        EXPECT_EQ(Map()->Dots[page]->color.b, 4.0f / 255.0f);
    }
}

TEST_F(HomeSceneTest, ClosingTheMapMidTurnLeavesNoBlackAndPagingOn) {
    MainMenuHomeScene* home = Home();
    home->OpenMap(true);
    // Lets the opening finish, so the turn below is the only one under way.
    Seconds(0.5);
    MapControllerUI* map = Map();
    map->Next();
    Frames(3);
    // Proves that the turn is still running after 3 frames. Had it ended already, the checks below
    // would pass without testing anything.
    ASSERT_FALSE(map->allowPressButton);
    home->CloseMap();
    Frames(1);
    EXPECT_EQ(BlackScreenUI::instance->canvas->alpha, 0.0f);
    home->OpenMap(true);
    Frames(2);
    EXPECT_TRUE(map->allowPressButton);
    // The flag alone could be right while paging stays stuck, so a real turn is made as well.
    map->Next();
    Seconds(0.3);
    EXPECT_EQ(map->currentPos, 1);
    EXPECT_EQ(BlackScreenUI::instance->canvas->alpha, 0.0f);
}

TEST_F(HomeSceneTest, UnlockingTo30GivesThreeStarsAndHidesThreeButtons) {
    GlobalValue::LevelPass(12);
    // A level passed with one star, to show that unlocking raises earlier results too and does not
    // just fill in the new levels.
    GlobalValue::LevelStar(5, 1);
    Device::setPlatform(RuntimePlatform::Android);
    MainMenuHomeScene* home = Home();
    home->OpenMap(true);
    Frames(2);
    MapControllerUI* map = Map();
    // The order matters: the target level is chosen first, then the dialog opens, and
    // UnlockWorld() acts on the chosen target.
    map->SetLevelPass(30);
    map->OpenUnlockWorld(true);
    map->UnlockWorld();
    EXPECT_EQ(GlobalValue::LevelPass(), 30);
    // Level 1 had no stars, 5 had one and 30 was not passed yet; all end with three. Level 31 is
    // merely opened and gets none.
    for (int l : {1, 5, 30}) EXPECT_EQ(GlobalValue::LevelStar(l), 3) << l;
    EXPECT_EQ(GlobalValue::LevelStar(31), 0);
    // Of the six unlock buttons, 0 to 2 go and 3 to 5 stay.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(map->objButtonsLevelPass[i]->activeSelf(), i >= 3) << i;
    EXPECT_EQ(trace.Strings("analytics", "name"), std::vector<std::string>{"n_passLevel_30"});
    Frames(1);
    EXPECT_TRUE(LevelButton(31)->imgOpen->activeSelf()) << "buttons refresh the next frame";
    Frames(1);
    // The request to refresh is still stored in the frame that redraws the buttons and is cleared
    // by the following one. The fallback of 1 makes a missing key fail.
    EXPECT_EQ(Store::GetInt("isUpdateLevelUnlock", 1), 0);
}

TEST_F(HomeSceneTest, LoadingLabelReaches100BeforeTheLevelReplacesHome) {
    MainMenuHomeScene* home = Home();
    home->LoadScene("2");
    std::string last;
    // The label as drawn at the end of each frame that still shows the home scene.
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        // Leaves before the label is read, because home and its label go away with the menu scene.
        if (SceneManager::ActiveSceneName() != "Menu") break;
        last = home->progressText->text;
    }
    EXPECT_EQ(SceneManager::ActiveSceneName(), "2");
    EXPECT_EQ(last, "100%");
}

TEST_F(HomeSceneTest, PromotionDialogUsesTheLanguageOfTheDevice) {
    struct Case {
        const char* language;
        const char* page;
        const char* opening;
    };
    // Spanish has no text of its own and gets the English page and wording.
    for (Case c : {Case{"Portuguese", "https://store.example/pt", "A guerra estourou"},
                   Case{"English", "https://store.example/en", "The war broke out"},
                   Case{"Spanish", "https://store.example/en", "The war broke out"}}) {
        SCOPED_TRACE(c.language);
        TearDown();
        SetUp();
        trace.events.clear();
        // The addresses and the language are in place before the scene loads, so the dialog can
        // read them at any point from its start.
        Deployment::SetSetting("gameUrlPT", "https://store.example/pt");
        Deployment::SetSetting("gameUrlEN", "https://store.example/en");
        Device::setLanguage(c.language);
        Device::setPlatform(RuntimePlatform::Android);
        MainMenuHomeScene* home = Home();
        home->OpenQUORVDialog();
        Frames(1);
        QuorvDialog* dialog = home->objQuorvDialog->GetComponent<QuorvDialog>();
        dialog->myRateUs();
        dialog->myMoreGames();  // no address set: nothing opens
        dialog->myShare();
        // One entry in all: the rating button opened the page and the other two opened nothing.
        EXPECT_EQ(trace.Strings("url", "address"), std::vector<std::string>{c.page});
        const std::vector<std::string> shared = trace.Strings("share", "text");
        ASSERT_EQ(shared.size(), 1u);
        // rfind with start 0 can match at the very beginning only, so this asks whether the text
        // starts with the opening. The next line asks whether it ends with the address.
        EXPECT_EQ(shared[0].rfind(c.opening, 0), 0u) << shared[0];
        EXPECT_EQ(shared[0].substr(shared[0].size() - std::string(c.page).size()), c.page);
    }
    // The last case's scene stays loaded and the platform alone changes, so the missing share is
    // owed to that.
    Device::setPlatform(RuntimePlatform::Desktop);
    trace.events.clear();
    MainMenuHomeScene::Instance->objQuorvDialog->GetComponent<QuorvDialog>()->myShare();
    EXPECT_TRUE(trace.Named("share").empty()) << "sharing is Android's";
}

TEST_F(HomeSceneTest, ReturnFromTheLastLevelOpensTheMapOnItsLastPage) {
    // Set before the scene loads, as it is the start of the home scene that has to act on it.
    Store::SetInt("isFnishAndGoToNextGame", 1);
    MainMenuHomeScene* home = Home();
    Frames(2);
    EXPECT_TRUE(Active(home->MapUI));
    EXPECT_FALSE(Active(home->objButtonMain));
    EXPECT_EQ(Map()->currentPos, static_cast<int>(Map()->Dots.size()) - 1);
    EXPECT_EQ(Store::GetInt("isFnishAndGoToNextGame", 1), 0) << "the map clears it";
}

TEST_F(HomeSceneTest, JingleOncePerRunAndSettingsReappliedEveryFrame) {
    MainMenuHomeScene* home = Home();
    Frames(1);
    Load("Menu");
    Frames(1);
    // The trace is not cleared between the two loads, so a jingle on the second visit would appear
    // as a second entry.
    EXPECT_EQ(trace.Strings("sfx", "clip"), std::vector<std::string>{"home_jingle"});
    GlobalValue::isSound(false);  // as a battle's sound switch would leave it
    // The second load replaced the first scene, so the earlier pointer is no longer good.
    home = MainMenuHomeScene::Instance.get();
    Frames(1);
    EXPECT_EQ(SoundManager::SoundVolume(), 0.0f);
    EXPECT_EQ(home->soundImage->sprite->name, "sound_off");
    home->TurnSound();
    // No frame runs after the press, so the switch must reach the volume at once and not wait for
    // the per-frame update.
    EXPECT_EQ(SoundManager::SoundVolume(), 1.0f);
}

TEST_F(HomeSceneTest, LevelsPastTheLastPlayableOneAreHidden) {
    GlobalValue::finishGameAtLevel = 65;
    Home();
    MainMenuHomeScene::Instance->OpenMap(true);
    Frames(2);
    // Asks for the button's own switch, as its page need not be the one on display. 65 is the last
    // playable level and stays; 66 is the first one hidden.
    EXPECT_TRUE(LevelButton(65)->gameObject()->activeSelf());
    EXPECT_FALSE(LevelButton(66)->gameObject()->activeSelf());
    EXPECT_FALSE(LevelButton(70)->gameObject()->activeSelf());
}

TEST_F(HomeSceneTest, TutorialLoadsAGuidedBattleWhoseHintHaltsTheGame) {
    MainMenuHomeScene* home = Home();
    home->Tutorial();
    Frames(1);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Tutorial");
    // Long enough for the hint to come up and halt the game.
    Seconds(4.5);
    EXPECT_TRUE(Shown("Canvas/TutorialOverlay/Hint"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Input::QueuePointerDown({900, 500});
    // Frames go on while the time scale is 0, which is how the press can still be noticed and set
    // time running again.
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("Canvas/TutorialOverlay"));
}

}  // namespace
}  // namespace vd
