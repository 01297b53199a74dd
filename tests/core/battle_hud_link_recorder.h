// Collects what the battle display is told, for as long as it lives.
#pragma once

#include <utility>
#include <vector>

#include "core/battle_hud_link.h"

namespace vd::test {

class BattleHudLinkRecorder : public IBattleHud {
  public:
    using Pair = std::pair<float, float>;

    BattleHudLinkRecorder() { BattleHudLink::Attach(this); }
    ~BattleHudLinkRecorder() override { BattleHudLink::Detach(this); }
    BattleHudLinkRecorder(const BattleHudLinkRecorder&) = delete;
    BattleHudLinkRecorder& operator=(const BattleHudLinkRecorder&) = delete;

    void UpdateHealthbar(float current, float max) override { health.emplace_back(current, max); }
    void UpdateEnemyWavePercent(float currentSpawn, float totalEnemy) override {
        waves.emplace_back(currentSpawn, totalEnemy);
    }

    std::vector<Pair> health;  // (current, max)
    std::vector<Pair> waves;   // (currentSpawn, totalEnemy)
};

}  // namespace vd::test
