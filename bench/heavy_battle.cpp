/*
 * Sets up a crowded battle and keeps its load steady while a benchmark times its frames. Start
 * resets the engine, sets the player's progress before loading the scene, places the enemies and
 * plays 180 frames. TopUp then restores health and replaces spent arrows whenever the caller asks.
 * It launches from the template Start found, so Start must have succeeded first.
 */
#include "bench/heavy_battle.h"

#include <cmath>

#include "core/global_value.h"
#include "core/level_enemy_manager.h"
#include "core/the_fortrest.h"
#include "platform/device.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "runtime/engine.h"

namespace vd::bench {

bool HeavyBattle::Start(std::string& error) {
    auto& e = runtime::Engine::Get();
    e.Reset();
    if (!runtime::InstallDataSource(VALDRENNE_DATA_DIR, error)) return false;
    Random::Seed(5);
    GlobalValue::levelPlaying = 40;
    GlobalValue::UpgradeArcher(3);
    GlobalValue::UpgradeCannon(5);
    GlobalValue::LevelPass(40);
    GlobalValue::SpecialFireUse(1);
    Store::SetInt("GameMode100Idle", 1);
    SceneManager::LoadScene("40");
    e.Step();
    LevelEnemyManager* spawner = LevelEnemyManager::Instance.get();
    GameObject* enemy = runtime::Assets::Template("[Enemy] E1", error);
    arrow_ = runtime::Assets::Template("Arrow", error);
    if (!spawner || !TheFortrest::Instance || !enemy || !arrow_) {
        error = "the battle scene or its templates are missing";
        return false;
    }
    // One empty wave with a very long wait keeps the level's own enemies out.
    spawner->EnemyWaves.assign(1, EnemyWave{});
    spawner->EnemyWaves[0].wait = 1e6f;
    enemies_.clear();
    flying_.clear();
    for (int i = 0; i < 60; ++i) {
        // Thirty places from x = -3 to 7.15; enemies 30 to 59 stand on the same places again.
        const float x = -3.0f + static_cast<float>(i % 30) * 0.35f;
        GameObject* go = Instantiate(enemy, {x, -1, 0}, Quat::identity(), &spawner->transform());
        enemies_.emplace_back(go->GetComponent<SmartEnemyGrounded>());
    }
    for (int i = 0; i < 60 * 3; ++i) {
        TopUp();
        e.Step();
    }
    return true;
}

void HeavyBattle::TopUp() {
    if (TheFortrest* fortress = TheFortrest::Instance.get())
        fortress->currentHealth = fortress->maxHealth = 1e9f;
    for (auto& r : enemies_)
        if (SmartEnemyGrounded* s = r.get()) s->currentHealth = 1 << 30;
    // Arrows that have hit leave the list but are not destroyed here, so the scene can hold more
    // than 100.
    std::erase_if(flying_, [](const Ref<ArrowProjectile>& a) { return !a || a->isHit; });
    while (flying_.size() < 100) {
        auto* a =
            Instantiate(arrow_->GetComponent<ArrowProjectile>(), {-7, 0.5f, 0}, Quat::identity());
        // At 60 degrees and speed 20 the launch velocity is about (10, 17.3).
        const float angle = Random::Range(15.0f, 60.0f) * kDeg2Rad;
        const float speed = Random::Range(12.0f, 25.0f);
        a->Init({std::cos(angle) * speed, std::sin(angle) * speed}, 3.5f, nullptr);
        flying_.emplace_back(a);
    }
}

}  // namespace vd::bench
