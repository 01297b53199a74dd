/*
 * Drives the battle HUD through its update calls and reads back the labels, the bar targets and
 * the bars' displayed values. An update sets a label and a target at once, while the sliders move
 * towards their targets over the following frames. The coin label is fed differently: it takes its
 * number from the GameManager as frames run.
 */
#include "battle_ui/ui_ui.h"

#include <string>

#include "core/game_manager.h"
#include "core/global_value.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class UiUiTest : public test::GameTest {
  protected:
    // A HUD with its bars and labels, not yet started.
    UI_UI* Hud() {
        GameObject* go = GameObject::Create("UI");
        // Kept inactive while the parts are attached, so that the HUD's references are set before
        // it first runs.
        go->SetActive(false);
        auto* ui = go->AddComponent<UI_UI>();
        auto part = [go](const char* name) { return GameObject::Create(name, &go->transform()); };
        ui->healthSlider = part("HealthBar")->AddComponent<Slider>();
        ui->enemyWavePercentSlider = part("WaveBar")->AddComponent<Slider>();
        ui->health = part("HealthText")->AddComponent<Text>();
        ui->pointTxt = part("CoinsText")->AddComponent<Text>();
        ui->levelName = part("LevelText")->AddComponent<Text>();
        go->SetActive(true);
        return ui;
    }
};

TEST_F(UiUiTest, HealthLabelAndBarTarget) {
    struct Case {
        float current, max;
        const char* label;
        // The target is current / max held within 0 to 1: 12.5 / 50 gives 0.25, 2000 / 1000 gives
        // 1 and -30 / 1000 gives 0. A maximum of 0 must give 0 too, not the NaN of 0 / 0. The
        // label shows the numbers unclamped.
        float target;
    };
    const Case cases[] = {
        {1500, 1500, "1500/1500", 1},  {-30, 1000, "-30/1000", 0},  // the final blow overshoots
        {12.5f, 50, "12.5/50", 0.25f}, {100000, 100000, "100000/100000", 1},  // no exponent form
        {2000, 1000, "2000/1000", 1},  {0, 0, "0/0", 0},
    };
    UI_UI* ui = Hud();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // No frame runs in this test, so label and target must both be set by the call itself.
        ui->UpdateHealthbar(c.current, c.max);
        EXPECT_EQ(ui->health->text, c.label);
        EXPECT_FLOAT_EQ(ui->healthValue, c.target);
    }
}

TEST_F(UiUiTest, BarsStartFullAndEmptyThenGlideToTheirTargets) {
    GlobalValue::levelPlaying = 7;
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    UI_UI* ui = Hud();
    Frames(1);
    EXPECT_EQ(ui->levelName->text, "LEVEl 7");
    EXPECT_FLOAT_EQ(ui->healthSlider->value(), 1);
    EXPECT_FLOAT_EQ(ui->enemyWavePercentSlider->value(), 0);

    ui->UpdateHealthbar(500, 1000);
    ui->UpdateEnemyWavePercent(9, 6);  // clamped
    gm->CoinBattle = 35;
    Frames(1);
    // One frame must move both bars without reaching the target, which rules out a jump as well as
    // a standstill.
    const float health = ui->healthSlider->value(), waves = ui->enemyWavePercentSlider->value();
    EXPECT_GT(health, 0.5f);
    EXPECT_LT(health, 1.0f);
    EXPECT_GT(waves, 0.0f);
    EXPECT_LT(waves, 1.0f);
    EXPECT_EQ(ui->pointTxt->text, "35");
    Seconds(10);
    EXPECT_NEAR(ui->healthSlider->value(), 0.5f, 1e-3);
    // 9 of 6 would be 1.5; the bar settles at the clamped target of 1.
    EXPECT_NEAR(ui->enemyWavePercentSlider->value(), 1.0f, 1e-3);
}

}  // namespace
}  // namespace vd
