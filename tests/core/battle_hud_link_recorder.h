// Collects what the battle display is told, for as long as it lives.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/battle_hud_link.h"

namespace vd::test {

class BattleHudLinkRecorder {
  public:
    using Pair = std::pair<float, float>;

    BattleHudLinkRecorder() {
        BattleHudLink::SetObserver([this](const char* what, float a, float b) {
            (std::string(what) == "health" ? health : waves).emplace_back(a, b);
        });
    }
    ~BattleHudLinkRecorder() { BattleHudLink::SetObserver(nullptr); }
    BattleHudLinkRecorder(const BattleHudLinkRecorder&) = delete;
    BattleHudLinkRecorder& operator=(const BattleHudLinkRecorder&) = delete;

    std::vector<Pair> health;  // (current, max)
    std::vector<Pair> waves;   // (currentSpawn, totalEnemy)
};

}  // namespace vd::test
