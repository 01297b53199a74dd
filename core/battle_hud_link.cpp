#include "core/battle_hud_link.h"

#include <algorithm>
#include <vector>

namespace vd::BattleHudLink {

namespace {
std::vector<IBattleHud*>& attached() {
    static std::vector<IBattleHud*> huds;
    return huds;
}
}  // namespace

// By index: a display may detach itself while it handles a report. A scene without a
// display shows nothing.
void ReportHealth(float current, float max) {
    auto& huds = attached();
    for (size_t i = 0; i < huds.size(); ++i) huds[i]->UpdateHealthbar(current, max);
}

void ReportWaveProgress(float currentSpawn, float totalEnemy) {
    auto& huds = attached();
    for (size_t i = 0; i < huds.size(); ++i)
        huds[i]->UpdateEnemyWavePercent(currentSpawn, totalEnemy);
}

void Attach(IBattleHud* hud) {
    auto& huds = attached();
    if (hud && std::find(huds.begin(), huds.end(), hud) == huds.end()) huds.push_back(hud);
}

void Detach(IBattleHud* hud) {
    auto& huds = attached();
    huds.erase(std::remove(huds.begin(), huds.end(), hud), huds.end());
}

}  // namespace vd::BattleHudLink
