#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/store.h"
#include "runtime/persistent_store.h"

namespace {

// What a frame of game code does many times over: reading settings and progress by key.
void BM_StoreReads(benchmark::State& state) {
    constexpr int kKeys = 50;
    constexpr int kReads = 1'000'000;
    vd::runtime::PersistentStore::Reset();
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) {
        keys.push_back("progress.level_" + std::to_string(i));
        vd::Store::SetInt(keys.back(), i);
    }
    for (auto _ : state) {
        long long sum = 0;
        for (int r = 0; r < kReads; ++r) sum += vd::Store::GetInt(keys[r % kKeys]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kReads);
    vd::runtime::PersistentStore::Reset();
}
BENCHMARK(BM_StoreReads)->Unit(benchmark::kMillisecond);

}  // namespace
