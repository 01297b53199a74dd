// One frame of a scene with 2,000 objects, each with an updating component and a routine.
#include <benchmark/benchmark.h>

#include "platform/reflect.h"
#include "platform/time.h"
#include "runtime/engine.h"

namespace vd {
namespace {

// Moves and counts on each frame, so both the update and the routine have real work to do.
class Mover : public Behaviour {
    VD_COMPONENT(Mover)
  public:
    float speed = 1;
    int ticks = 0;
    void Update() override {
        // With speed 1, a frame of 0.02 s moves the object 0.02 units along x.
        transform().setLocalPosition(transform().localPosition() +
                                     Vec3{speed * Time::deltaTime(), 0, 0});
    }
    // Hands control back before each count; without the co_await this endless loop would never
    // return.
    Routine Tick() {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
};
VD_REGISTER_COMPONENT(Mover, Behaviour) {
    b.field("speed", &Mover::speed);
}

void BM_FrameWith2000ObjectsAndRoutines(benchmark::State& state) {
    auto& e = runtime::Engine::Get();
    e.Reset();
    for (int i = 0; i < 2000; ++i) {
        auto* m = GameObject::Create("m" + std::to_string(i))->AddComponent<Mover>();
        m->StartCoroutine(m->Tick());
    }
    // One step outside the timing, so that first-frame work is not measured.
    e.Step();
    for (auto _ : state) e.Step();
    e.Reset();
}
BENCHMARK(BM_FrameWith2000ObjectsAndRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vd
