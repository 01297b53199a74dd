#include "core/battle_hud_link.h"

#include <utility>

#include "battle_ui/menu_manager.h"

namespace vd::BattleHudLink {

namespace {
Observer& observer() {
    static Observer o;
    return o;
}
}  // namespace

// The battle menu passes these on to the HUD; a scene without one shows nothing.
void ReportHealth(float current, float max) {
    if (observer()) observer()("health", current, max);
    if (MenuManager* menu = MenuManager::Instance.get()) menu->UpdateHealthbar(current, max);
}

void ReportWaveProgress(float currentSpawn, float totalEnemy) {
    if (observer()) observer()("waves", currentSpawn, totalEnemy);
    if (MenuManager* menu = MenuManager::Instance.get())
        menu->UpdateEnemyWavePercent(currentSpawn, totalEnemy);
}

void SetObserver(Observer o) {
    observer() = std::move(o);
}

}  // namespace vd::BattleHudLink
