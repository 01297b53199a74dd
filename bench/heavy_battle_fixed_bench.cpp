// The heavy battle of weapons_bench.cpp over a fixed run of frames: the battle changes as it
// goes (arrows stick, enemies reach the wall), so only a fixed run compares two builds frame
// for frame, by time or by instructions counted (perf stat -e instructions:u).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/heavy_battle.h"
#include "runtime/engine.h"

namespace vd {
namespace {

// The arrows are topped up every tenth frame, inside the timing, so every run is the same.
void BM_HeavyBattleFixedRun(benchmark::State& state) {
    bench::HeavyBattle battle;
    std::string error;
    if (!battle.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& e = runtime::Engine::Get();
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 10 == 0) battle.TopUp();
        e.Step();
    }
    e.Reset();
}
BENCHMARK(BM_HeavyBattleFixedRun)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vd
