// The battle's heads-up display: fortress health, wave progress, coins and level.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

// On the battle canvas, below the MenuManager that feeds it. Both bars glide to their targets.
class UI_UI : public Behaviour {
    VD_COMPONENT(UI_UI)
  public:
    Ref<Slider> healthSlider;
    // "current/max" of the fortress health.
    Ref<Text> health;
    Ref<Slider> enemyWavePercentSlider;
    // Targets of the two bars, 0 to 1.
    float healthValue = 0;
    float enemyWaveValue = 0;
    float lerpSpeed = 1;
    // Coins earned in this battle.
    Ref<Text> pointTxt;
    Ref<Text> levelName;

    void UpdateHealthbar(float currentHealth, float maxHealth);
    void UpdateEnemyWavePercent(float currentSpawn, float maxValue);

    // A float as its shortest exact decimal text, without a fraction when whole: 1500, 12.5.
    static std::string FloatText(float v);

    void Start() override;
    void Update() override;
};

}  // namespace vd
