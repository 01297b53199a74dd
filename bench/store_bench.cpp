#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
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

// One change, then a flush, on a store of many keys: encoding and one synced write, without
// reading the current file back.
void BM_StoreFlush(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "valdrenne-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    vd::runtime::PersistentStore::Reset();
    if (!vd::runtime::PersistentStore::Open(dir + "/store.dat")) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const int keys = static_cast<int>(state.range(0));
    for (int i = 0; i < keys; ++i) vd::Store::SetInt("progress.level_" + std::to_string(i), i);
    int n = 0;
    for (auto _ : state) {
        vd::Store::SetInt("counter", ++n);
        vd::runtime::PersistentStore::Flush();
    }
    vd::runtime::PersistentStore::Reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_StoreFlush)->Arg(100)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
