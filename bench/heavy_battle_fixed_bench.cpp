// The heavy battle of weapons_bench.cpp over a fixed run of frames: the battle changes as it
// goes (arrows stick, enemies reach the wall), so only a fixed run compares two builds frame
// for frame, by time or by instructions counted (perf stat -e instructions:u).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/global_value.h"
#include "core/level_enemy_manager.h"
#include "core/the_fortrest.h"
#include "enemies/smart_enemy_grounded.h"
#include "platform/device.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "runtime/engine.h"
#include "weapons/arrow_projectile.h"

namespace vd {
namespace {

// Level 40 with every weapon, 60 enemies that never die and 100 arrows kept in flight; the
// arrows are topped up every tenth frame, inside the timing, so every run is the same.
void BM_HeavyBattleFixedRun(benchmark::State& state) {
    auto& e = runtime::Engine::Get();
    e.Reset();
    std::string error;
    if (!runtime::InstallDataSource(VALDRENNE_DATA_DIR, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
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
    TheFortrest* fortress = TheFortrest::Instance.get();
    GameObject* enemy = runtime::Assets::Template("[Enemy] E1", error);
    GameObject* arrow = runtime::Assets::Template("Arrow", error);
    if (!spawner || !fortress || !enemy || !arrow) {
        state.SkipWithError("the battle scene or its templates are missing");
        return;
    }
    spawner->EnemyWaves.assign(1, EnemyWave{});
    spawner->EnemyWaves[0].wait = 1e6f;
    std::vector<Ref<SmartEnemyGrounded>> enemies;
    for (int i = 0; i < 60; ++i) {
        const float x = -3.0f + static_cast<float>(i % 30) * 0.35f;
        GameObject* go = Instantiate(enemy, {x, -1, 0}, Quat::identity(), &spawner->transform());
        enemies.emplace_back(go->GetComponent<SmartEnemyGrounded>());
    }
    std::vector<Ref<ArrowProjectile>> flying;
    auto topUp = [&] {
        fortress->currentHealth = fortress->maxHealth = 1e9f;
        for (auto& r : enemies)
            if (SmartEnemyGrounded* s = r.get()) s->currentHealth = 1 << 30;
        std::erase_if(flying, [](const Ref<ArrowProjectile>& a) { return !a || a->isHit; });
        while (flying.size() < 100) {
            auto* a = Instantiate(arrow->GetComponent<ArrowProjectile>(), {-7, 0.5f, 0},
                                  Quat::identity());
            const float angle = Random::Range(15.0f, 60.0f) * kDeg2Rad;
            const float speed = Random::Range(12.0f, 25.0f);
            a->Init({std::cos(angle) * speed, std::sin(angle) * speed}, 3.5f, nullptr);
            flying.emplace_back(a);
        }
    };
    for (int i = 0; i < 60 * 3; ++i) {
        topUp();
        e.Step();
    }
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 10 == 0) topUp();
        e.Step();
    }
    e.Reset();
}
BENCHMARK(BM_HeavyBattleFixedRun)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vd
