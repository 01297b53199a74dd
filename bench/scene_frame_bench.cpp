// Frames of battle-like scenes: most objects have no per-frame work (UI, data, pooled copies
// waiting inactive), a few update and run routines.
#include <benchmark/benchmark.h>

#include "platform/reflect.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "runtime/engine.h"

namespace vd {
namespace {

class Walker : public Behaviour {
    VD_COMPONENT(Walker)
  public:
    int ticks = 0;
    void Update() override {
        transform().setLocalPosition(transform().localPosition() +
                                     Vec3{Time::deltaTime(), 0, 0});
    }
    Routine Tick() {
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
};
VD_REGISTER_COMPONENT(Walker, Behaviour) {}

void AddWalkers(int n) {
    for (int i = 0; i < n; ++i) {
        auto* w = GameObject::Create("walker")->AddComponent<Walker>();
        w->StartCoroutine(w->Tick());
    }
}

// 1,800 UI and data objects under a canvas, 200 walkers with a routine each.
void BM_FrameOfMostlyIdleObjects(benchmark::State& state) {
    auto& e = runtime::Engine::Get();
    e.Reset();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 600; ++i) {
        GameObject* panel = GameObject::Create("Panel", &canvas->transform());
        panel->AddComponent<RectTransform>();
        panel->AddComponent<Image>();
        GameObject* label = GameObject::Create("Label", &panel->transform());
        label->AddComponent<RectTransform>();
        label->AddComponent<Text>();
        GameObject::Create("Data", &panel->transform())->AddComponent<RectTransform>();
    }
    AddWalkers(200);
    e.Step();
    for (auto _ : state) e.Step();
    e.Reset();
}
BENCHMARK(BM_FrameOfMostlyIdleObjects)->Unit(benchmark::kMicrosecond);

// 100 walkers beside N inactive pooled copies of an updating object: the frame must cost
// the same whatever N.
void BM_FrameWithInactivePooledCopies(benchmark::State& state) {
    auto& e = runtime::Engine::Get();
    e.Reset();
    GameObject* pool = GameObject::Create("Pool");
    GameObject* original = GameObject::Create("Arrow", &pool->transform());
    original->AddComponent<Walker>();
    GameObject::Create("Head", &original->transform())->AddComponent<Walker>();
    original->SetActive(false);
    for (int i = 0; i < state.range(0); ++i) Instantiate(original, &pool->transform());
    AddWalkers(100);
    e.Step();
    for (auto _ : state) e.Step();
    e.Reset();
}
BENCHMARK(BM_FrameWithInactivePooledCopies)
    ->Arg(0)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vd
