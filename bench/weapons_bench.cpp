// The player's weapons: one archer's aiming search, and a frame of a heavy battle with every
// weapon at work.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/heavy_battle.h"
#include "runtime/engine.h"
#include "weapons/aiming_search.h"
#include "weapons/archer_manager.h"
#include "weapons/arrow_projectile.h"

namespace vd {
namespace {

// From an archer on the wall to a target at x = range(0) on the ground; 30 is out of reach,
// so the search climbs to the highest useful arc.
void BM_AimingSearchFarTarget(benchmark::State& state) {
    AimingSearch s;
    s.from = {-7.7f, 0.45f};
    s.aim = {static_cast<float>(state.range(0)), -2.2f};
    s.gravityScale = 3.5f;
    int angles = 0;
    for (auto _ : state) {
        AimingResult r = SearchLaunchAngle(s);
        benchmark::DoNotOptimize(r);
        angles = static_cast<int>(r.angle);
    }
    state.counters["angle"] = angles;
}
BENCHMARK(BM_AimingSearchFarTarget)->Arg(8)->Arg(30)->Unit(benchmark::kMicrosecond);

// A frame of the heavy battle; the arrows are topped up every tenth frame, outside the timing.
void BM_HeavyBattleFrame(benchmark::State& state) {
    bench::HeavyBattle battle;
    std::string error;
    if (!battle.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& e = runtime::Engine::Get();
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 10 == 0) {
            state.PauseTiming();
            battle.TopUp();
            state.ResumeTiming();
        }
        e.Step();
    }
    state.counters["arrows"] = static_cast<double>(FindObjectsOfType<ArrowProjectile>().size());
    state.counters["units"] = static_cast<double>(FindObjectsOfType<PlayerShooter>().size());
    e.Reset();
}
BENCHMARK(BM_HeavyBattleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vd
