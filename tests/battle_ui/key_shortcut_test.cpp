// Keyboard shortcuts of the battle HUD: a key does what a pointer press on its button does,
// and nothing where that press could not be made.
#include "core/key_shortcut.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle_ui/menu_manager.h"
#include "core/global_value.h"
#include "platform/game_speed.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/time.h"
#include "runtime/data/data_source.h"
#include "tests/core/trace_recorder.h"
#include "tests/support/shipped_data_fixture.h"
#include "weapons/archer_manager.h"
#include "weapons/boost_item_ui.h"

namespace vd {
namespace {

using runtime::Engine;

// Drives the battle HUD twice from the same starting state, once by pointer and once by key, and
// compares what each press changed. StartBattle rebuilds the whole battle, FillGauges or ShowItems
// makes a button pressable, and Effects runs a press and turns its trace events and the resulting
// state into a list of strings. Two presses count as the same when their lists are equal. The
// helpers reach the scene through singletons and lookups, so StartBattle has to run before the
// others, and again before each new comparison, because a press leaves the battle changed.
class KeyShortcutTest : public test::ShippedDataTest {
  protected:
    // A fresh level 3 in "100% idle" (a tap on a button then does nothing but press it), every
    // booster owned and `items` of each battle item, past the start banner.
    static void StartBattle(int items = 3) {
        // Everything is wiped first; the level and store values are set after that and before
        // LoadScene, so the scene starts with them in place.
        Engine::Get().Reset();
        ResetGameValues();
        KeyShortcut::ForgetTakenKeys();
        GlobalValue::levelPlaying = 3;
        Store::SetInt("GameMode100Idle", 1);
        for (const char* k : {"SpecialShieldUse", "SpecialSlowUse", "SpecialDamageUse"})
            Store::SetInt(k, 1);
        for (const char* k : {"ItemDoubleArrow", "ItemTripleArrow", "ItemPoison", "ItemFreeze"})
            Store::SetInt(k, items);
        SceneManager::LoadScene("3");
        Frames(1);
        Seconds(1.5);
        // A failed ASSERT here returns from this helper only, not from the test that called it.
        ASSERT_TRUE(MenuManager::Instance);
        ASSERT_EQ(Time::timeScale(), 1);
    }

    static void FillGauges() { ArcherManager::Instance->FillSpecialBoosters(0.01f); }
    // Slides the item row in (it hides by itself 3 s later).
    static void ShowItems() {
        FindObjectOfType<BoostItemUI>()->BoostItem();
        Frames(30);
    }

    // Only queues the press and release at the centre of the button's screen rectangle; nothing
    // happens until frames run, which Effects does right after calling its press.
    static void Click(const std::string& path) {
        GameObject* o = GameObject::Find(path);
        ASSERT_TRUE(o) << path;
        Rect r;
        ASSERT_TRUE(EventSystem::ScreenRectOf(o, r)) << path;
        Input::QueuePointerDown(r.center());
        Input::QueuePointerUp(r.center());
    }

    // What a press changed: the events it caused (without their time, as the key acts a frame
    // before the pointer's release) and the state the buttons steer.
    static std::vector<std::string> Effects(const std::function<void()>& press) {
        // Recording starts just before the press, so events from loading and setting up the battle
        // stay out of the list.
        test::TraceRecorder trace;
        press();
        Frames(3);
        std::vector<std::string> out;
        for (const Value& e : trace.events) {
            Value timeless = Value::Object();
            for (const auto& [k, v] : e.asObject())
                if (k != "t" && k != "frame") timeless.set(k, v);
            out.push_back(timeless.dump());
        }
        // With their times gone, events are compared in sorted order, so a key acting a frame
        // earlier than a click makes no difference. Repeats are kept: an action fired twice still
        // shows as two entries.
        std::sort(out.begin(), out.end());
        ArcherManager* am = ArcherManager::Instance.get();
        BoostItemUI* items = FindObjectOfType<BoostItemUI>();
        GameObject* ball = am->objBigBallCannon.get();
        // State goes in after the sort, so these entries keep fixed places at the end of the list.
        out.push_back("timeScale " + std::to_string(Time::timeScale()));
        out.push_back("paused " + std::to_string(MenuManager::Instance->PauseUI->activeSelf()));
        out.push_back("speed " + std::to_string(GameSpeed::chosen()));
        // A missing ball counts the same as an inactive one: both give "ball 0".
        out.push_back("ball " + std::to_string(ball && ball->activeSelf()));
        out.push_back("shootRate " + std::to_string(am->shootRate));
        out.push_back("arrows " + std::to_string(static_cast<int>(am->numberArrow)));
        out.push_back("ability " + std::to_string(static_cast<int>(am->ability)));
        out.push_back("items shown " + std::to_string(items->boostItemAnim->GetBool("show")));
        for (const char* k :
             {"isShieldBoosterEnabled", "isSlowBoosterEnabled", "isDamageBoosterEnabled"})
            out.push_back(std::string(k) + " " + std::to_string(Store::GetInt(k)));
        return out;
    }
};

// What each key presses, and what its button needs to be pressable at all.
enum class Needs { Nothing, FullGauge, ItemsShown };
// One row per shortcut: the key name given to Input::QueueKeyDown, the scene path that Click looks
// up, and the preparation the test makes before pressing.
const struct {
    const char* key;
    const char* button;
    Needs needs;
} kShortcuts[] = {
    {"Space", "Canvas/UI/ButtonPause", Needs::Nothing},
    {"F", "Canvas/UI/ButtonSpeed", Needs::Nothing},
    {"1", "BoosterCanvas/ButtonBoosterSkill", Needs::FullGauge},
    {"2", "BoosterCanvas/ButtonBoosterArcher", Needs::FullGauge},
    {"3", "BoosterCanvas/SpecialShield/ButtonBoosterShield", Needs::FullGauge},
    {"4", "BoosterCanvas/SpecialSlow/ButtonBoosterSlow", Needs::FullGauge},
    {"5", "BoosterCanvas/SpecialDamage/ButtonBoosterDamage", Needs::FullGauge},
    {"Tab", "BoosterCanvas/BoostItemPanel/ButtonItems", Needs::Nothing},
    {"Q", "BoosterCanvas/BoostItemPanel/Items/DA_Button", Needs::ItemsShown},
    {"W", "BoosterCanvas/BoostItemPanel/Items/TA_Button", Needs::ItemsShown},
    {"E", "BoosterCanvas/BoostItemPanel/Items/PA_Button", Needs::ItemsShown},
    {"R", "BoosterCanvas/BoostItemPanel/Items/FA_Button", Needs::ItemsShown},
};

TEST_F(KeyShortcutTest, EachKeyDoesWhatAPressOnItsButtonDoes) {
    for (const auto& s : kShortcuts) {
        SCOPED_TRACE(s.key);
        auto ready = [&] {
            StartBattle();
            if (s.needs == Needs::FullGauge) FillGauges();
            if (s.needs == Needs::ItemsShown) ShowItems();
        };
        ready();
        // The baseline holds what three frames of battle give with no press at all.
        const std::vector<std::string> idle = Effects([] {});
        const std::vector<std::string> clicked = Effects([&] { Click(s.button); });
        // Without this, a button that did nothing would let a dead key pass, since both lists
        // would equal the idle one.
        EXPECT_NE(clicked, idle) << "the button does something to compare with";

        ready();
        // Stands in for the idle run before the click, so the key too is pressed three frames
        // after the set-up. For the items that makes six frames in all, well inside the 3 s the
        // row stays out.
        Effects([] {});
        EXPECT_EQ(Effects([&] { Input::QueueKeyDown(s.key); }), clicked);
    }
}

TEST_F(KeyShortcutTest, KeysDoNothingWhereTheirButtonCannotBePressed) {
    const struct {
        const char* name;
        int items;
        // Run after StartBattle to bring about the blocked state; it is empty where a fresh battle
        // is already in it.
        std::function<void()> state;
        std::vector<const char*> keys;
    } kCases[] = {
        {"gauges not full", 3, [] {}, {"1", "2", "3", "4", "5"}},
        {"item row slid away", 3, [] {}, {"Q", "W", "E", "R"}},
        {"items used up", 0, [] { ShowItems(); }, {"Q", "W", "E", "R"}},
        {"purchase panel shown",
         3,
         [] {
             FillGauges();
             ShowItems();
             // Gauges are full and the item row is out by now, leaving the panel as what must stop
             // the keys.
             MenuManager::Instance->OpenPotionsPanel(true);
         },
         {"Space", "F", "1", "2", "3", "4", "5", "Tab", "Q", "W", "E", "R"}},
        {"paused",
         3,
         [] {
             FillGauges();
             ShowItems();
             // Space is missing from this case's keys because it resumes a paused game.
             MenuManager::Instance->Pause();
         },
         {"F", "1", "2", "3", "4", "5", "Tab", "Q", "W", "E", "R"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        StartBattle(c.items);
        c.state();
        const std::vector<std::string> untouched = Effects([] {});
        // A second fresh battle put in the same state, so both lists cover the same three frames
        // after set-up and differ only by the keys.
        StartBattle(c.items);
        c.state();
        // All at once: any one of them acting would show.
        EXPECT_EQ(Effects([&] {
                      for (const char* key : c.keys) Input::QueueKeyDown(key);
                  }),
                  untouched);
    }
}

TEST_F(KeyShortcutTest, SpacePausesAndResumesAndOnePressNeverDoesBoth) {
    StartBattle();
    Input::QueueKeyDown("Space");
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 0) << "paused, not paused and resumed in one press";
    EXPECT_TRUE(MenuManager::Instance->PauseUI->activeSelf());
    // This press arrives while the time scale is 0, so the shortcut has to work with game time
    // stopped.
    Input::QueueKeyDown("Space");
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(MenuManager::Instance->PauseUI->activeSelf());
}

TEST_F(KeyShortcutTest, LabelsSitOnTheirButtonsAndHideWithThem) {
    StartBattle();
    Frames(1);
    for (KeyShortcut* k : FindObjectsOfType<KeyShortcut>()) {
        SCOPED_TRACE(k->key);
        // Stops the test before the null pointers would be used below.
        ASSERT_TRUE(k->button && k->label);
        const bool shown = k->button->gameObject()->activeInHierarchy();
        EXPECT_EQ(k->label->gameObject()->activeInHierarchy(), shown);
        // A hidden button has only its label's visibility to check; the rectangles matter just for
        // those on show.
        if (!shown) continue;
        Rect button, cap;
        ASSERT_TRUE(EventSystem::ScreenRectOf(k->button->gameObject(), button));
        ASSERT_TRUE(EventSystem::ScreenRectOf(k->label->gameObject(), cap));
        // Only the centre has to lie inside, so a cap may stick out over the button's edge.
        EXPECT_TRUE(button.Contains(cap.center())) << "the key cap lies on its button";
    }
    // Checked again after pausing, as labels must keep following their buttons when the HUD
    // changes during play.
    MenuManager::Instance->Pause();
    Frames(1);
    for (KeyShortcut* k : FindObjectsOfType<KeyShortcut>())
        EXPECT_EQ(k->label->gameObject()->activeInHierarchy(),
                  k->button->gameObject()->activeInHierarchy())
            << k->key;
}

}  // namespace
}  // namespace vd
