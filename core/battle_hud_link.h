// Where the fortress and the spawner send their numbers for the battle display.
#pragma once

#include <functional>

namespace vd::BattleHudLink {

// The fortress health, for the health bar.
void ReportHealth(float current, float max);
// Enemies created so far out of the level's total, for the wave progress bar.
void ReportWaveProgress(float currentSpawn, float totalEnemy);

// Sees every report (tests); an empty function removes it.
using Observer = std::function<void(const char* report, float a, float b)>;
void SetObserver(Observer observer);

}  // namespace vd::BattleHudLink
