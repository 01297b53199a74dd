// A frame of the shipped battle scene with 100 enemies at the wall: skeletons, animators,
// ray-cast movers, detectors and their attacks all at work.
#include <benchmark/benchmark.h>

#include <string>

#include "core/global_value.h"
#include "core/level_enemy_manager.h"
#include "core/the_fortrest.h"
#include "enemies/smart_enemy_grounded.h"
#include "platform/device.h"
#include "platform/scene.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "runtime/engine.h"

namespace vd {
namespace {

void BM_BattleFrameWithEnemiesAtTheWall(benchmark::State& state) {
    auto& e = runtime::Engine::Get();
    e.Reset();
    std::string error;
    if (!runtime::InstallDataSource(VALDRENNE_DATA_DIR, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Random::Seed(3);
    GlobalValue::levelPlaying = 1;
    GlobalValue::isBattleTutorialSeen(true);  // level 1's hint would stop the battle
    SceneManager::LoadScene("1");
    e.Step();
    LevelEnemyManager* spawner = LevelEnemyManager::Instance.get();
    TheFortrest* fortress = TheFortrest::Instance.get();
    if (!spawner || !fortress) {
        state.SkipWithError("the battle scene has no spawner or fortress");
        return;
    }
    // Only the enemies placed here, and a wall that never falls, so that they keep at it.
    spawner->EnemyWaves.assign(1, EnemyWave{});
    spawner->EnemyWaves[0].wait = 1e6f;
    const char* kinds[] = {"[Enemy] E1", "[Enemy] E2", "[Enemy] E3", "[Enemy] E4",
                           "[Enemy] E5", "[Enemy] E6", "[Enemy] E7", "[Enemy] E8"};
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* original = runtime::Assets::Template(kinds[i % 8], error);
        if (!original) {
            state.SkipWithError(error.c_str());
            return;
        }
        const float x = -4.0f + static_cast<float>(i % 25) * 0.3f;
        Instantiate(original, {x, -1, 0}, Quat::identity(), &spawner->transform());
    }
    // Start the battle, let them reach the wall and settle into their attacks.
    for (int i = 0; i < 60 * 8; ++i) {
        fortress->currentHealth = fortress->maxHealth = 1e9f;
        e.Step();
    }
    for (auto _ : state) {
        fortress->currentHealth = 1e9f;
        e.Step();
    }
    int attacking = 0;
    for (SmartEnemyGrounded* enemy : FindObjectsOfType<SmartEnemyGrounded>())
        attacking += enemy->enemyState == ENEMYSTATE::ATTACK ? 1 : 0;
    state.counters["enemies"] = n;
    // All of them should be at the wall, in their attack.
    state.counters["attacking"] = attacking;
    e.Reset();
}
BENCHMARK(BM_BattleFrameWithEnemiesAtTheWall)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vd
