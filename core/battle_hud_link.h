// Where the fortress and the spawner send their numbers for the battle display. Core owns this
// port; the display (the battle menu, or a test's recorder) attaches to it, so core never
// names the folder that draws the numbers.
#pragma once

namespace vd {

// What the battle display does with the numbers it is sent.
class IBattleHud {
  public:
    virtual ~IBattleHud() = default;
    virtual void UpdateHealthbar(float currentHealth, float maxHealth) = 0;
    virtual void UpdateEnemyWavePercent(float currentSpawn, float maxValue) = 0;
};

namespace BattleHudLink {

// The fortress health, for the health bar.
void ReportHealth(float current, float max);
// Enemies created so far out of the level's total, for the wave progress bar.
void ReportWaveProgress(float currentSpawn, float totalEnemy);

// Every attached display gets each report, in the order they attached; attaching twice is
// attaching once. A display detaches before it goes away.
void Attach(IBattleHud* hud);
void Detach(IBattleHud* hud);

}  // namespace BattleHudLink

}  // namespace vd
