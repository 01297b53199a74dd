/*
 * Runs the battle menu controller in small scenes built by hand and checks its panels, pausing,
 * scene loads, sound switches, store resets and HUD reports. Battle wires a controller on an
 * inactive canvas and then activates it; Playing also runs past the start banner. Tests act on the
 * controller, advance frames or seconds, and read the panels, the store, the time scale and the
 * recorded trace. Table tests call Restart before each case, so no stored flag, scene or trace
 * event carries over. Scene loads normally produce empty scenes, except where a test installs its
 * own source.
 */
#include "battle_ui/menu_manager.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle_ui/ui_ui.h"
#include "core/battle_hud_link.h"
#include "core/game_manager.h"
#include "core/global_value.h"
#include "core/sound_manager.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/time.h"
#include "tests/core/trace_recorder.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

using runtime::Engine;

// The trace lists sound effects by clip name, so a clip with nothing but a name is enough to tell
// them apart.
AudioClipRef Clip(const std::string& name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    return c;
}

// Gives a sprite a name that tests can compare to see which picture a button shows.
SpriteRef Picture(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

// A scene load that stays in progress, reporting a chosen share of its work done.
class HeldLoad final : public runtime::SceneBuild {
  public:
    // Keeps pointers and not copies, so the test can move the progress or release the load between
    // frames. Both variables must outlive the load.
    HeldLoad(std::string name, const float* share, const bool* release)
        : name_(std::move(name)), share_(share), release_(release) {}
    // Reports work left until the test sets the release flag, whatever share is being shown;
    // progress alone never finishes the load.
    bool Step() override { return !*release_; }
    float Progress() const override { return *share_; }
    // The hook runs while the old scene still exists, so it can read the old controller one last
    // time. The error string is left untouched.
    std::unique_ptr<Scene> Take(std::string&) override {
        if (onTake) onTake();
        return std::make_unique<Scene>(name_);
    }
    // Runs just before the loaded scene replaces the old one.
    std::function<void()> onTake;

  private:
    std::string name_;
    const float* share_;
    const bool* release_;
};

class MenuManagerTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The engine is shared between tests, so the previous source is kept here and put back in
        // TearDown.
        savedSource_ = Engine::Get().scenes().source();
        // Loads become empty scenes of the requested name.
        Engine::Get().setSceneSource(nullptr);
    }
    void TearDown() override {
        GameTest::TearDown();
        // Restoring here also keeps Restart balanced: the next SetUp saves the real source again
        // and not the null one set for the test.
        Engine::Get().setSceneSource(savedSource_);
    }
    // A fresh runtime and store, for the cases of a table.
    void Restart() {
        TearDown();
        SetUp();
        // The recorder belongs to the fixture and outlives the runtime, so events of the previous
        // case would otherwise end up in the exact lists of the next one.
        trace.events.clear();
    }

    // A battle scene "12" with a sound service, a battle manager and a canvas holding the
    // menu controller with every panel; nothing has run a frame yet.
    MenuManager* Battle() {
        Engine::Get().SwitchTo(std::make_unique<Scene>("12"));
        sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sound->soundPause = Clip("pause");
        sound->soundClick = Clip("click");
        sound->musicEnemy1 = Clip("music");
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();

        GameObject* canvas = GameObject::Create("Canvas");
        // Kept inactive until every reference is set. Activating it at the end runs the
        // controller's creation code, which needs the panels to be in place.
        canvas->SetActive(false);
        MenuManager* m = canvas->AddComponent<MenuManager>();
        // Without a parent the new object goes directly under the canvas.
        auto panel = [canvas](const char* name, Transform* parent = nullptr) {
            return GameObject::Create(name, parent ? parent : &canvas->transform());
        };
        m->StartUI = panel("StartUI");
        m->UI = panel("UI");
        hud = m->UI->AddComponent<UI_UI>();
        hud->health = panel("HealthText", &m->UI->transform())->AddComponent<Text>();
        m->VictotyUI = panel("VictotyUI");
        m->objVictoryButtons = panel("Buttons", &m->VictotyUI->transform());
        m->FailUI = panel("FailUI");
        m->objFailButtons = panel("Buttons", &m->FailUI->transform());
        m->PauseUI = panel("PauseUI");
        m->LoadingUI = panel("LoadingUI");
        m->slider = panel("Slider", &m->LoadingUI->transform())->AddComponent<Slider>();
        m->progressText = panel("ProgressText", &m->LoadingUI->transform())->AddComponent<Text>();
        // Purchase panels start hidden. The panels above are left active on purpose, so the
        // controller itself has to hide them when it is created.
        for (Ref<GameObject>* p :
             {&m->objShop, &m->objPotionsPanel, &m->objExtraPanel, &m->objLegendaryPanel}) {
            *p = panel("Closed");
            (*p)->SetActive(false);
        }
        m->soundImage = panel("ButtonSound")->AddComponent<Image>();
        m->musicImage = panel("ButtonMusic")->AddComponent<Image>();
        m->soundImageOn = Picture("sound_on");
        m->soundImageOff = Picture("sound_off");
        m->musicImageOn = Picture("music_on");
        m->musicImageOff = Picture("music_off");
        canvas->SetActive(true);
        return m;
    }
    // A battle past its start banner, being played.
    MenuManager* Playing() {
        MenuManager* m = Battle();
        // The banner lasts one second; the extra tenth makes sure the battle has started.
        Seconds(1.1);
        return m;
    }

    // Counts a panel as hidden when the reference is empty or when any parent is inactive, not
    // just when its own switch is off.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    static void Back() {
        // The key is only queued here; the frame that follows is what lets the controller see it.
        Input::QueueKeyDown("Escape");
        Frames(1);
    }
    std::vector<std::string> Sounds() const { return trace.Strings("sfx", "clip"); }

    test::TraceRecorder trace;
    // These point into the scene made by the last Battle call and must not be used after a restart
    // or a scene change. Tests that build their own canvas leave them null.
    SoundManager* sound = nullptr;
    GameManager* gm = nullptr;
    UI_UI* hud = nullptr;

  private:
    runtime::SceneSource savedSource_;
};

TEST_F(MenuManagerTest, BannerShowsForOneSecondThenTheBattleStarts) {
    MenuManager* m = Battle();
    EXPECT_EQ(MenuManager::Instance.get(), m);
    EXPECT_EQ(m->uiControl.get(), hud) << "found below the canvas while its layer was hidden";
    for (const Ref<GameObject>* p : {&m->UI, &m->VictotyUI, &m->FailUI, &m->PauseUI, &m->LoadingUI})
        EXPECT_FALSE(Shown(*p)) << (*p)->name();

    // The two waits bracket the one second mark: nothing has changed at 0.95 s, and everything has
    // switched by 1.05 s.
    Seconds(0.95);
    EXPECT_TRUE(Shown(m->StartUI));
    EXPECT_FALSE(Shown(m->UI));
    EXPECT_EQ(gm->State, GameState::Menu);
    EXPECT_TRUE(trace.Strings("broadcast", "op").empty());

    Seconds(0.1);
    EXPECT_FALSE(Shown(m->StartUI));
    EXPECT_TRUE(Shown(m->UI));
    EXPECT_EQ(gm->State, GameState::Playing);
    // The start is announced to listeners exactly once.
    EXPECT_EQ(trace.Strings("broadcast", "op"), std::vector<std::string>{"IPlay"});
}

TEST_F(MenuManagerTest, BackKeyClosesTheTopPanelOrPauses) {
    struct Case {
        const char* name;
        std::function<void(MenuManager*)> arrange;
        // What should be shown after the key, besides the checks every case makes.
        std::function<bool(MenuManager*)> closed;
        // Expected state of both the pause panel and the time scale: true means shown and 0, false
        // means hidden and 1.
        bool paused;
    };
    // An open purchase panel or shop takes the key and closes. A victory or defeat panel alone
    // stays up and also keeps the pause panel away. Only a battle with nothing over it pauses, and
    // a paused one resumes.
    const std::vector<Case> cases = {
        {"potions panel", [](MenuManager* m) { m->OpenPotionsPanel(true); },
         [](MenuManager* m) { return !Shown(m->objPotionsPanel); }, false},
        {"extra panel", [](MenuManager* m) { m->OpenExtraPanel(true); },
         [](MenuManager* m) { return !Shown(m->objExtraPanel); }, false},
        {"legendary panel", [](MenuManager* m) { m->OpenLegendaryPanel(true); },
         [](MenuManager* m) { return !Shown(m->objLegendaryPanel); }, false},
        {"shop over the victory panel",
         [](MenuManager* m) {
             // The victory panel has to be up first, since the case checks that its buttons are
             // visible again once the shop above it is closed.
             m->VictotyUI->SetActive(true);
             m->OpenShop(true);
         },
         [](MenuManager* m) { return !Shown(m->objShop) && Shown(m->objVictoryButtons); }, false},
        {"victory panel alone", [](MenuManager* m) { m->VictotyUI->SetActive(true); },
         [](MenuManager* m) { return Shown(m->VictotyUI); }, false},
        {"defeat panel alone", [](MenuManager* m) { m->FailUI->SetActive(true); },
         [](MenuManager* m) { return Shown(m->FailUI); }, false},
        {"plain battle", [](MenuManager*) {}, [](MenuManager*) { return true; }, true},
        {"paused battle", [](MenuManager* m) { m->Pause(); },
         [](MenuManager* m) { return !Shown(m->PauseUI); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        MenuManager* m = Playing();
        c.arrange(m);
        Back();
        EXPECT_TRUE(c.closed(m));
        EXPECT_EQ(Shown(m->PauseUI), c.paused);
        EXPECT_EQ(Time::timeScale(), c.paused ? 0.0f : 1.0f);
    }
}

TEST_F(MenuManagerTest, PauseIsRefusedAfterTheEndAndWhileAPurchasePanelShows) {
    const std::vector<std::pair<const char*, std::function<void(MenuManager*)>>> cases = {
        {"battle ended", [](MenuManager*) { Store::SetInt("isGameEnd", 1); }},
        {"purchase panel", [](MenuManager* m) { m->OpenLegendaryPanel(true); }},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        Restart();
        MenuManager* m = Playing();
        arrange(m);
        // Both values are taken after the arranging step, because opening the panel already stops
        // time. The refusal must leave them as they are, whatever they were.
        const float scale = Time::timeScale();
        const size_t sounds = Sounds().size();
        m->Pause();
        EXPECT_FALSE(Shown(m->PauseUI));
        EXPECT_EQ(Time::timeScale(), scale);
        // The refusal comes before the pause sound.
        EXPECT_EQ(Sounds().size(), sounds);
    }
}

TEST_F(MenuManagerTest, PauseWhileTheTutorialIsUpOnlyPlaysTheSound) {
    MenuManager* m = Playing();
    // The tutorial is attached only after the battle has started, so it has no part in the start
    // sequence.
    m->objTutorial = GameObject::Create("Tutorial");
    m->objTutorialImage = GameObject::Create("Image", &m->objTutorial->transform());
    // Running with time both moving and stopped shows that the call neither pauses nor resumes: 1
    // stays 1 and 0 stays 0.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::setTimeScale(scale);
        const size_t sounds = Sounds().size();
        m->Pause();
        EXPECT_EQ(Time::timeScale(), scale);
        EXPECT_FALSE(Shown(m->PauseUI));
        ASSERT_EQ(Sounds().size(), sounds + 1);
        EXPECT_EQ(Sounds().back(), "pause");
    }
    // With the hint image gone the overlay no longer blocks.
    Time::setTimeScale(1);
    // The parent object is still active here, so it is the image that decides whether pausing is
    // blocked.
    m->objTutorialImage->SetActive(false);
    m->Pause();
    EXPECT_TRUE(Shown(m->PauseUI));
}

TEST_F(MenuManagerTest, EndPanelsFollowTheBroadcastAfterTheirDelay) {
    struct Case {
        const char* name;
        bool won;
        // A pointer to member, so one loop can check a different panel for each outcome on a
        // controller made anew for each case.
        Ref<GameObject> MenuManager::*panel;
        double delay;
    };
    const Case cases[] = {{"victory", true, &MenuManager::VictotyUI, 2.0},
                          {"defeat", false, &MenuManager::FailUI, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        MenuManager* m = Playing();
        if (c.won)
            gm->Victory();
        else
            gm->GameOver();
        // The HUD goes away at once, long before the end panel comes.
        Frames(1);
        EXPECT_FALSE(Shown(m->UI));
        // For a victory this stops one frame after 1.9 s, still short of the 2 s delay. The next
        // tenth, with the frame already run, takes the total just past it.
        Seconds(c.delay - 0.1);
        EXPECT_FALSE(Shown(m->*c.panel));
        Seconds(0.1);
        EXPECT_TRUE(Shown(m->*c.panel));
    }
}

TEST_F(MenuManagerTest, NextLevelGoesHomeFromTheLastLevel) {
    struct Case {
        int level;
        const char* scene;
        int levelAfter;
        int finishFlag;
    };
    // Level 70 is the last one: it loads the menu, keeps its number and sets the finish flag.
    // Level 12 moves on to scene 13 and leaves the flag at 0.
    for (const Case& c : {Case{70, "Menu", 70, 1}, Case{12, "13", 13, 0}}) {
        SCOPED_TRACE(c.level);
        Restart();
        MenuManager* m = Playing();
        // Set after the battle is built, whose scene is named 12 in both cases, so the next scene
        // follows from this value and not from the scene's name.
        GlobalValue::levelPlaying = c.level;
        m->LoadNextLevel();
        // The load replaces the battle, so the checks below read global state and no longer touch
        // the controller.
        Frames(2);
        EXPECT_EQ(GlobalValue::levelPlaying, c.levelAfter);
        EXPECT_EQ(Store::GetInt("isFnishAndGoToNextGame", 0), c.finishFlag);
        EXPECT_EQ(trace.Strings("load", "scene"), std::vector<std::string>{c.scene});
        EXPECT_EQ(SceneManager::ActiveSceneName(), c.scene);
    }
}

TEST_F(MenuManagerTest, LoadingLabelFollowsTheReportedProgressUpTo100) {
    float share = 0;
    bool release = false;
    std::string labelAtSwitch;
    MenuManager* m = nullptr;
    // Captures by reference, because the controller does not exist yet and the share and release
    // flag change later. Battle switches scenes directly, so only the restart goes through this
    // source.
    Engine::Get().setSceneSource([&](const std::string& name, std::string&) {
        auto load = std::make_unique<HeldLoad>(name, &share, &release);
        // Reads the label at the moment of the switch, while the old controller is still alive.
        load->onTake = [&] { labelAtSwitch = m->progressText->text; };
        return std::unique_ptr<runtime::SceneBuild>(std::move(load));
    });
    m = Playing();
    // Pausing first stops time, so the loading screen must advance without it, and the last check
    // can show that time was started again.
    m->Pause();
    m->RestarLevel();
    EXPECT_TRUE(Shown(m->LoadingUI));
    EXPECT_EQ(m->progressText->text, "0%");
    // The loader reports 0.9 x the share of its work done.
    for (auto [work, label] : {std::pair{0.5f, "50%"}, std::pair{0.75f, "75%"}}) {
        share = work;
        Frames(2);
        EXPECT_EQ(m->progressText->text, label);
        EXPECT_FLOAT_EQ(m->slider->value(), work);
    }
    // The last slice of work ends the load: the full bar is still drawn on a frame of its own.
    const size_t switches = trace.Named("scene").size();
    // The share and the release change together, as when the final step finishes everything at
    // once. After two frames the label reads 100% but the old scene is still active; the third
    // frame switches.
    share = 1;
    release = true;
    Frames(2);
    EXPECT_EQ(trace.Named("scene").size(), switches);
    EXPECT_EQ(m->progressText->text, "100%");
    Frames(1);
    EXPECT_EQ(labelAtSwitch, "100%");
    EXPECT_EQ(trace.Named("scene").size(), switches + 1);
    // The reference empties itself when its controller is destroyed along with the old scene.
    EXPECT_FALSE(MenuManager::Instance) << "the battle was replaced";
    EXPECT_EQ(Time::timeScale(), 1.0f) << "leaving the paused battle resumes time";
}

TEST_F(MenuManagerTest, SoundSwitchedOffBeforeTheBattleKeepsEffectsSilent) {
    // Stored before the controller is created, so the sound button must pick up the off picture by
    // itself while music stays on.
    GlobalValue::isSound(false);
    MenuManager* m = Playing();
    EXPECT_EQ(m->soundImage->sprite->name, "sound_off");
    EXPECT_EQ(m->musicImage->sprite->name, "music_on");
    m->Pause();
    const std::vector<Value> sfx = trace.Named("sfx");
    // The effect is still played and recorded, but at volume 0; switching sound off does not skip
    // the call.
    ASSERT_EQ(sfx.size(), 1u);
    EXPECT_EQ(sfx[0].find("clip")->asString(), "pause");
    EXPECT_EQ(sfx[0].find("volume")->asNumber(), 0.0);

    m->TurnSound();
    EXPECT_TRUE(GlobalValue::isSound());
    EXPECT_EQ(m->soundImage->sprite->name, "sound_on");
    // One switch raises both the general effects volume and the separate fire volume.
    EXPECT_EQ(SoundManager::SoundVolume(), 1.0f);
    EXPECT_EQ(SoundManager::SoundVolumeFire(), 1.0f);
    m->TurnMusic();
    EXPECT_FALSE(GlobalValue::isMusic());
    EXPECT_EQ(m->musicImage->sprite->name, "music_off");
    EXPECT_EQ(SoundManager::MusicVolume(), 0.0f);
    m->TurnMusic();
    // Music returns to the level configured on the sound service, not simply to full volume.
    EXPECT_EQ(SoundManager::MusicVolume(), sound->musicEnemyVolume);
}

// Creation raises the flag on Android; it does not clear one the scene set.
TEST_F(MenuManagerTest, CreationSetsTheAndroidFlagOnAndroidOnly) {
    struct Case {
        RuntimePlatform platform;
        bool inScene;
        bool after;
    };
    const Case cases[] = {{RuntimePlatform::Desktop, false, false},
                          {RuntimePlatform::Desktop, true, true},
                          {RuntimePlatform::Android, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "android " << (c.platform == RuntimePlatform::Android)
                                        << ", set in scene " << c.inScene);
        Restart();
        Device::setPlatform(c.platform);
        Engine::Get().SwitchTo(std::make_unique<Scene>("12"));
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->SetActive(false);
        auto* m = canvas->AddComponent<MenuManager>();
        // Set while the canvas is inactive, as a value saved in a scene would be, before
        // activation runs the creation code.
        m->isAndroidDevice = c.inScene;
        canvas->SetActive(true);
        EXPECT_EQ(m->isAndroidDevice, c.after);
    }
}

TEST_F(MenuManagerTest, CreationResetsPotionsAndMarksBoughtIncreases) {
    // The store is filled before the controller exists, as if left by an earlier battle: two
    // bought increases and three used potions.
    Store::SetInt("isIncreasesFire", 5);
    Store::SetInt("isIncreasesArcher", 3);
    Store::SetInt("isPotionDamage", 1);
    Store::SetInt("isPotionDamage3", 1);
    Store::SetInt("lifeStealX", 4);
    Engine::Get().SwitchTo(std::make_unique<Scene>("12"));
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->SetActive(false);
    auto* m = canvas->AddComponent<MenuManager>();
    // Takes the controller's own fields by reference and fills them, so the button and its label
    // are wired before the canvas is activated. The other increases stay unset.
    auto increase = [canvas](Ref<Button>& button, Ref<Text>& label) {
        GameObject* go = GameObject::Create("Increase", &canvas->transform());
        button = go->AddComponent<Button>();
        label = GameObject::Create("Label", &go->transform())->AddComponent<Text>();
        label->text = "BUY";
    };
    increase(m->buttonExtraFire, m->textExtraFire);
    increase(m->buttonExtraWeapons, m->textExtraWeapons);
    increase(m->buttonLegendaryArcher, m->textLegendaryArcher);
    increase(m->buttonLegendaryPoison, m->textLegendaryPoison);
    canvas->SetActive(true);

    // Fire and archer were stored above as 5 and 3 and count as bought. Weapons and poison were
    // never stored, so their buttons stay usable and their labels unchanged.
    for (auto [name, button, label, bought] :
         {std::tuple{"fire", m->buttonExtraFire, m->textExtraFire, true},
          std::tuple{"weapons", m->buttonExtraWeapons, m->textExtraWeapons, false},
          std::tuple{"archer", m->buttonLegendaryArcher, m->textLegendaryArcher, true},
          std::tuple{"poison", m->buttonLegendaryPoison, m->textLegendaryPoison, false}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(button->interactable, !bought);
        EXPECT_EQ(label->text, bought ? "DONE" : "BUY");
    }
    EXPECT_EQ(Store::GetInt("isIncreasesFire", 0), 5) << "a bought increase stays";
    // The default of 0 differs from the expected 1, so a key that was never written would fail the
    // check. Life steal drops from 4 to 1.
    for (const char* key : {"isIncreasesWeapons", "isIncreasesPoison", "lifeStealX"})
        EXPECT_EQ(Store::GetInt(key, 0), 1) << key;
    // Here the default is -1 for the same reason: the second damage potion was not in the store,
    // and creation must still write 0 for it.
    for (const char* key : {"isPotionDamage", "isPotionDamage2", "isPotionDamage3"})
        EXPECT_EQ(Store::GetInt(key, -1), 0) << key;
}

TEST_F(MenuManagerTest, FortressAndSpawnerReportsReachTheHud) {
    MenuManager* m = Playing();
    // The reports go through a static link that names no menu, yet the texts and bars change: 250
    // of 1000 gives 0.25, wave progress 3 of 4 gives 0.75.
    BattleHudLink::ReportHealth(250, 1000);
    BattleHudLink::ReportWaveProgress(3, 4);
    EXPECT_EQ(m->uiControl->health->text, "250/1000");
    EXPECT_FLOAT_EQ(m->uiControl->healthValue, 0.25f);
    EXPECT_FLOAT_EQ(m->uiControl->enemyWaveValue, 0.75f);
}

// The menu is the display only while enabled: reports sent while it is off are not shown,
// and one that is gone is never called.
TEST_F(MenuManagerTest, HudReportsReachTheMenuOnlyWhileItIsEnabled) {
    struct Case {
        const char* name;
        std::function<void(MenuManager*)> off;
        std::function<void(MenuManager*)> on;  // empty: gone for good
    };
    const std::vector<Case> cases = {
        {"component disabled", [](MenuManager* m) { m->setEnabled(false); },
         [](MenuManager* m) { m->setEnabled(true); }},
        {"canvas deactivated", [](MenuManager* m) { m->gameObject()->SetActive(false); },
         [](MenuManager* m) { m->gameObject()->SetActive(true); }},
        {"component destroyed", [](MenuManager* m) { Destroy(m); }, nullptr},
        {"canvas destroyed", [](MenuManager* m) { Destroy(m->gameObject()); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        MenuManager* m = Playing();
        // Held apart from the controller, which may be gone when the text is checked. The
        // reference turns empty if the canvas takes the text with it.
        Ref<Text> health = m->uiControl->health;
        BattleHudLink::ReportHealth(250, 1000);
        c.off(m);
        Frames(1);
        BattleHudLink::ReportHealth(500, 1000);
        BattleHudLink::ReportWaveProgress(1, 4);
        // When only the component was destroyed the text survives, and it must still show the
        // report from before, not 500.
        if (health) {
            EXPECT_EQ(health->text, "250/1000");
        }
        if (!c.on) continue;
        c.on(m);
        // Reports sent while the menu was off are lost and not replayed; a new one reaches the
        // text as soon as the menu is on again.
        BattleHudLink::ReportHealth(750, 1000);
        EXPECT_EQ(health->text, "750/1000");
    }
}

}  // namespace
}  // namespace vd
