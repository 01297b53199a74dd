// The overlap test of two boxes, as the world's trigger search makes it (an arrow stuck near an
// enemy's melee box, about half of them overlapping), against Box2D's own GJK test.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "runtime/physics/shape_overlap.h"

namespace vd {
namespace {

struct BoxPair {
    b2PolygonShape a, b;
    b2Transform xa, xb;
};

std::vector<BoxPair> ArrowsNearHitboxes() {
    std::mt19937 rng(1107);
    std::uniform_real_distribution<float> x(-12, 12), near(-0.9f, 0.9f), turn(-b2_pi, b2_pi);
    std::vector<BoxPair> pairs(1024);
    for (BoxPair& p : pairs) {
        p.a.SetAsBox(0.4f, 0.5f);
        p.b.SetAsBox(0.3f, 0.02f, {0.1f, 0}, 0);
        const float cx = x(rng), cy = near(rng);
        p.xa = b2Transform({cx, cy}, b2Rot(0));
        p.xb = b2Transform({cx + near(rng), cy + near(rng)}, b2Rot(turn(rng)));
    }
    return pairs;
}

template <bool kBox2D>
void BM_BoxOverlap(benchmark::State& state) {
    const std::vector<BoxPair> pairs = ArrowsNearHitboxes();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const BoxPair& p = pairs[i++ & 1023];
        const bool hit = kBox2D ? b2TestOverlap(&p.a, 0, &p.b, 0, p.xa, p.xb)
                                : runtime::ShapesOverlap(p.a, 0, p.b, 0, p.xa, p.xb);
        hits += hit;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["overlap share"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoxOverlap<false>)->Name("BM_BoxOverlap")->Unit(benchmark::kNanosecond);
BENCHMARK(BM_BoxOverlap<true>)->Name("BM_BoxOverlapByGJK")->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace vd
