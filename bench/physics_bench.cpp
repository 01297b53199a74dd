// Line casts among 200 box colliders scattered over a battlefield-sized area.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/physics.h"
#include "runtime/engine.h"

namespace vd {
namespace {

struct Segment {
    Vec2 from, to;
};

// 200 boxes over 100 x 30 units and 1024 segments of 2 to 12 units, from one fixed seed.
std::vector<Segment> Scatter() {
    // The fixed seed repeats the same scene on every run, but another standard library may turn
    // the same generator output into other floats.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> x(-50, 50), y(-15, 15), size(0.3f, 2.5f), angle(0, 360),
        length(2, 12);
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("box" + std::to_string(i));
        // Braces evaluate their values left to right, so x is drawn before y and the sequence
        // stays fixed.
        go->transform().setPosition({x(rng), y(rng), 0});
        go->transform().setEulerAngles({0, 0, angle(rng)});
        // Every fourth box goes to layer 9: 50 boxes there, 150 on layer 8.
        go->setLayer(i % 4 == 0 ? 9 : 8);
        go->AddComponent<BoxCollider2D>()->size = {size(rng), size(rng)};
    }
    std::vector<Segment> segments(1024);
    for (Segment& s : segments) {
        s.from = {x(rng), y(rng)};
        float a = angle(rng) * kDeg2Rad, l = length(rng);
        s.to = s.from + Vec2{std::cos(a), std::sin(a)} * l;
    }
    return segments;
}

void BM_LinecastAmong200Boxes(benchmark::State& state) {
    // Clears what an earlier benchmark left, so that only the 200 new boxes are in the world.
    runtime::Engine::Get().Reset();
    std::vector<Segment> segments = Scatter();
    // Argument 1 keeps only the 50 boxes of layer 9; argument 0 tests all 200.
    const int mask = state.range(0) ? (1 << 9) : LayerMask::kAll;
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        // The mask wraps the index only because there are 1024 segments, a power of two: 1024
        // becomes 0 again.
        const Segment& s = segments[i++ & 1023];
        RaycastHit2D hit = Physics2D::Linecast(s.from, s.to, mask);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    // Divides by the iterations, so 300 hits in 1000 casts show as 0.3.
    state.counters["hit share"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
    runtime::Engine::Get().Reset();
}
BENCHMARK(BM_LinecastAmong200Boxes)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("oneLayer")
    ->Unit(benchmark::kNanosecond);

void BM_LinecastAllAmong200Boxes(benchmark::State& state) {
    runtime::Engine::Get().Reset();
    std::vector<Segment> segments = Scatter();
    size_t i = 0;
    for (auto _ : state) {
        const Segment& s = segments[i++ & 1023];
        benchmark::DoNotOptimize(Physics2D::LinecastAll(s.from, s.to));
    }
    runtime::Engine::Get().Reset();
}
BENCHMARK(BM_LinecastAllAmong200Boxes)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace vd
