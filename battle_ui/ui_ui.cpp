/*
 * Keeps the battle HUD in step with the numbers it is given. Health and wave reports only set
 * target shares from 0 to 1, and the frame update then moves each slider towards its target, while
 * the health text changes at once. Coins are read from the game manager each frame; the level
 * label is written once at the start.
 */
#include "battle_ui/ui_ui.h"

#include <charconv>
#include <cmath>

#include "core/game_manager.h"
#include "core/global_value.h"
#include "platform/math.h"
#include "platform/time.h"

namespace vd {

namespace {
// A share for a bar; 0/0 gives 0 rather than a value that would stall the bar for good.
float Share(float part, float whole) {
    // A positive part over a zero whole gives infinity, which the clamp turns into a full bar;
    // 1200 of 1000 is full too.
    const float r = part / whole;
    return std::isnan(r) ? 0.0f : Mathf::Clamp01(r);
}

// Covers a fraction of the remaining gap, so the bar slows as it nears the target: from 1 towards
// 0.5 with t at 0.1 it moves to 0.95.
void Glide(const Ref<Slider>& bar, float target, float t) {
    if (Slider* s = bar.get()) s->setValue(Mathf::Lerp(s->value(), target, t));
}
}  // namespace

std::string UI_UI::FloatText(float v) {
    // Fixed notation: the shortest form would print 100000 as "1e+05".
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec != std::errc()) return std::to_string(v);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buf, end);
}

void UI_UI::Start() {
    // Targets and sliders are set together, so the bars begin full and empty instead of gliding
    // there.
    healthValue = 1;
    enemyWaveValue = 0;
    if (healthSlider) healthSlider->setValue(1);
    if (enemyWavePercentSlider) enemyWavePercentSlider->setValue(0);
    if (levelName) levelName->text = "LEVEl " + std::to_string(GlobalValue::levelPlaying);
}

void UI_UI::Update() {
    const float t = lerpSpeed * Time::deltaTime();
    Glide(healthSlider, healthValue, t);
    Glide(enemyWavePercentSlider, enemyWaveValue, t);
    if (pointTxt)
        if (GameManager* gm = GameManager::Instance.get())
            pointTxt->text = std::to_string(gm->CoinBattle);
}

void UI_UI::UpdateHealthbar(float currentHealth, float maxHealth) {
    healthValue = Share(currentHealth, maxHealth);
    if (health) health->text = FloatText(currentHealth) + "/" + FloatText(maxHealth);
}

void UI_UI::UpdateEnemyWavePercent(float currentSpawn, float maxValue) {
    enemyWaveValue = Share(currentSpawn, maxValue);
}

VD_REGISTER_COMPONENT(UI_UI, Behaviour) {
    b.field("healthSlider", &UI_UI::healthSlider);
    b.field("health", &UI_UI::health);
    b.field("enemyWavePercentSlider", &UI_UI::enemyWavePercentSlider);
    b.field("healthValue", &UI_UI::healthValue);
    b.field("enemyWaveValue", &UI_UI::enemyWaveValue);
    b.field("lerpSpeed", &UI_UI::lerpSpeed);
    b.field("pointTxt", &UI_UI::pointTxt);
    b.field("levelName", &UI_UI::levelName);
    b.op("UpdateHealthbar", &UI_UI::UpdateHealthbar);
    b.op("UpdateEnemyWavePercent", &UI_UI::UpdateEnemyWavePercent);
}

}  // namespace vd
