#include <benchmark/benchmark.h>

#include <string>

#include "runtime/data/json_value.h"

namespace {

// One object with many keys: the duplicate check must stay linear in the number of keys.
void BM_ParseManyKeys(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    std::string text = "{";
    for (int i = 0; i < keys; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"end\":0}";
    for (auto _ : state) {
        vd::Value v;
        std::string error;
        benchmark::DoNotOptimize(vd::runtime::ParseJson(text, v, error));
    }
    state.SetItemsProcessed(state.iterations() * keys);
}
BENCHMARK(BM_ParseManyKeys)->Arg(5'000)->Arg(50'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// Hostile nesting is refused at the limit, so its cost does not grow with the input.
void BM_ParseTooDeep(benchmark::State& state) {
    const std::string text(static_cast<size_t>(state.range(0)), '[');
    for (auto _ : state) {
        vd::Value v;
        std::string error;
        benchmark::DoNotOptimize(vd::runtime::ParseJson(text, v, error));
    }
}
BENCHMARK(BM_ParseTooDeep)->Arg(1'000)->Arg(200'000)->Unit(benchmark::kMicrosecond);

}  // namespace
