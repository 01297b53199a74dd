// Battle items: counts and buttons, the countdowns that switch the archers' shot, pausing,
// and the panel toggle.
#include "weapons/boost_item_ui.h"
#include "core/global_value.h"
#include "core/sound_manager.h"
#include "platform/time.h"
#include "tests/runtime/animation/animation_json.h"
#include "tests/support/game_fixture.h"
#include "weapons/archer_manager.h"

namespace vd {
namespace {

// Builds the item panel by hand, with an archer manager to receive its effects, and checks both
// sides: the panel's texts, buttons and icons, and the arrow count and ability set on the manager.
// Owned amounts are stored before Panel() starts the panel; a test then uses an item and steps
// time past its end. Both the item countdowns and the automatic hide run on scaled time.
class BoostItemTest : public test::GameTest {
  protected:
    // Holds references to the panel's own fields, so that filling a slot in the loop below fills
    // the panel.
    struct Slot {
        Ref<Text>& remain;
        Ref<Button>& button;
        Ref<GameObject>& icon;
        Ref<Text>& timer;
    };
    // The panel with its four items, started on the next frame.
    BoostItemUI* Panel() {
        GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        m = GameObject::Create("ArcherManager")->AddComponent<ArcherManager>();
        GameObject* go = GameObject::Create("BoostItemUI");
        auto* ui = go->AddComponent<BoostItemUI>();
        auto* anim = go->AddComponent<Animator>();
        // The smallest controller that will do: a "show" flag for the toggle to set and one
        // looping state. Nothing moves here, so the tests read the flag.
        anim->runtimeAnimatorController = test::ControllerFrom(R"({
            "parameters": [{"name": "show", "type": "bool"}],
            "states": [{"name": "Idle", "loop": true}]})");
        ui->boostItemAnim = anim;
        pause = GameObject::Create("PauseUI");
        // Inactive from the start, since the toggle is refused while this object is active.
        pause->SetActive(false);
        ui->objMenuPause = pause;
        ui->activeIcons = GameObject::Create("ActiveIcons");
        Slot slots[] = {{ui->DA_remainTxt, ui->DA_Button, ui->DA_Icon, ui->DA_timerTxt},
                        {ui->TA_remainTxt, ui->TA_Button, ui->TA_Icon, ui->TA_timerTxt},
                        {ui->PA_remainTxt, ui->PA_Button, ui->PA_Icon, ui->PA_timerTxt},
                        {ui->FA_remainTxt, ui->FA_Button, ui->FA_Icon, ui->FA_timerTxt}};
        const char* names[] = {"DA", "TA", "PA", "FA"};
        for (int i = 0; i < 4; ++i) {
            const std::string n = names[i];
            slots[i].remain = GameObject::Create(n + "Remain")->AddComponent<Text>();
            slots[i].button = GameObject::Create(n + "Button")->AddComponent<Button>();
            slots[i].icon = GameObject::Create(n + "Icon");
            slots[i].timer = GameObject::Create(n + "Timer")->AddComponent<Text>();
        }
        Frames(1);
        return ui;
    }
    ArcherManager* m = nullptr;
    GameObject* pause = nullptr;
};

TEST_F(BoostItemTest, FreshInstallOffersOnlyThePoisonItem) {
    BoostItemUI* ui = Panel();
    EXPECT_EQ(ui->PA_remainTxt->text, "1");
    EXPECT_TRUE(ui->PA_Button->interactable);
    // The first element names std::pair to give the list its type; the braced ones after it
    // convert to that type.
    for (auto [text, button] : {std::pair{ui->DA_remainTxt.get(), ui->DA_Button.get()},
                                {ui->TA_remainTxt.get(), ui->TA_Button.get()},
                                {ui->FA_remainTxt.get(), ui->FA_Button.get()}}) {
        EXPECT_EQ(text->text, "0");
        EXPECT_FALSE(button->interactable);
    }
    EXPECT_FALSE(ui->activeIcons->activeSelf());
}

TEST_F(BoostItemTest, DoubleArrowForItsTimeThenOneArrowAgain) {
    GlobalValue::ItemDoubleArrow(3);
    BoostItemUI* ui = Panel();
    ui->ActiveDoubleArror();
    EXPECT_EQ(ui->DA_remainTxt->text, "2");
    EXPECT_EQ(GlobalValue::ItemDoubleArrow(), 2);
    EXPECT_FALSE(ui->DA_Button->interactable);
    EXPECT_EQ(ui->DA_timerTxt->text, "24");
    Frames(1);
    EXPECT_TRUE(ui->activeIcons->activeSelf());
    EXPECT_EQ(m->numberArrow, ARCHER_FIRE_ARROWS::DOUBLE);
    // The double lasts 25 s: still on just after 24.9 s, over by 25.1 s, although the timer text
    // reads 24 from the moment of use.
    Seconds(24.9);
    EXPECT_EQ(m->numberArrow, ARCHER_FIRE_ARROWS::DOUBLE);
    Seconds(0.2);
    EXPECT_EQ(m->numberArrow, ARCHER_FIRE_ARROWS::ONE);
    EXPECT_TRUE(ui->DA_Button->interactable);
    EXPECT_FALSE(ui->DA_Icon->activeSelf());
}

TEST_F(BoostItemTest, TripleDuringADoubleReplacesItUntilItsOwnEnd) {
    // Two doubles leave one after use, so its button can come back at the end; the only triple is
    // used up, so that button stays off.
    GlobalValue::ItemDoubleArrow(2);
    GlobalValue::ItemTripleArrow(1);
    BoostItemUI* ui = Panel();
    ui->ActiveDoubleArror();
    Seconds(10);
    ui->ActiveTripleArrow();
    EXPECT_FALSE(ui->DA_Icon->activeSelf());
    EXPECT_EQ(m->numberArrow, ARCHER_FIRE_ARROWS::TRIPLE);
    // The double began at 0 s and would end at 25 s. This is 26 s, and its end must not reset the
    // triple that began at 10 s.
    Seconds(16);  // past the double's own end
    EXPECT_EQ(m->numberArrow, ARCHER_FIRE_ARROWS::TRIPLE);
    EXPECT_FALSE(ui->DA_Button->interactable);
    // Now 20.2 s into the triple, which lasts 20 s.
    Seconds(4.2);
    EXPECT_EQ(m->numberArrow, ARCHER_FIRE_ARROWS::ONE);
    EXPECT_TRUE(ui->DA_Button->interactable);
    EXPECT_FALSE(ui->TA_Button->interactable) << "none left";
}

TEST_F(BoostItemTest, PauseStopsTheCountdownsAndTheAutomaticHide) {
    BoostItemUI* ui = Panel();
    ui->BoostItem();
    ui->ActivePoisonArrow();
    EXPECT_EQ(m->ability, ARCHER_ABILITY::POSION);
    EXPECT_FALSE(ui->FA_Button->interactable);
    Seconds(1);
    // Taken 1 s into the countdown, so a counter that was reset would show up as well as one that
    // ran on.
    const float left = ui->PA_TimeCounter;
    Time::setTimeScale(0);
    // Frames still pass at time scale 0, for far longer than the 3 s after which the panel hides.
    Seconds(60);
    EXPECT_FLOAT_EQ(ui->PA_TimeCounter, left);
    EXPECT_TRUE(ui->boostItemAnim->GetBool("show"));
    Time::setTimeScale(1);
    // Scaled time since the last use is now 1 + 2.1 = 3.1 s, as the paused minute does not count.
    Seconds(2.1);
    EXPECT_FALSE(ui->boostItemAnim->GetBool("show")) << "hidden 3 s after the last use";
    // About 36 s of scaled time after its use, the poison has run out.
    Seconds(33);
    EXPECT_EQ(m->ability, ARCHER_ABILITY::NONE);
}

TEST_F(BoostItemTest, ToggleIsRefusedUnderThePausePanel) {
    BoostItemUI* ui = Panel();
    pause->SetActive(true);
    ui->BoostItem();
    EXPECT_FALSE(ui->boostItemAnim->GetBool("show"));
    pause->SetActive(false);
    // The refused call must leave the flag untouched; otherwise this one would close the panel
    // instead of opening it.
    ui->BoostItem();
    EXPECT_TRUE(ui->boostItemAnim->GetBool("show"));
    ui->BoostItem();
    EXPECT_FALSE(ui->boostItemAnim->GetBool("show"));
}

}  // namespace
}  // namespace vd
