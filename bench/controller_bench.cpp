// One Controller2D move (side, vertical, slope and ground-ahead casts) among a fixed ground of
// colliders; the argument is the number of colliders around (200 in a battle).
#include <benchmark/benchmark.h>

#include "enemies/controller_2d.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "runtime/engine.h"

namespace vd {
namespace {

constexpr int kGround = 8;
constexpr int kEnemy = 9;

void Block(Vec2 center, Vec2 size) {
    GameObject* go = GameObject::Create("Block");
    go->setLayer(kGround);
    go->transform().setPosition(center);
    go->AddComponent<BoxCollider2D>()->size = size;
}

void BM_Controller2DMove(benchmark::State& state) {
    auto& e = runtime::Engine::Get();
    e.Reset();
    // Three quarters floor tiles, the rest crates in rows above them.
    const int colliders = static_cast<int>(state.range(0));
    const int tiles = colliders * 3 / 4;
    for (int i = 0; i < tiles; ++i) Block({-tiles * 0.5f + i, -0.5f}, {1, 1});
    for (int i = 0; i < colliders - tiles; ++i)
        Block({-25.0f + i * 1.3f, 1.5f + (i % 3) * 1.5f}, {0.6f, 0.6f});
    GameObject* go = GameObject::Create("Enemy");
    go->setLayer(kEnemy);
    go->transform().setPosition({0.2f, 0.5f, 0});
    go->AddComponent<BoxCollider2D>();
    auto* mover = go->AddComponent<Controller2D>();
    mover->collisionMask.value = 1 << kGround;
    e.Step();

    // Back and forth on the spot, falling onto the floor every move: 10 casts each.
    float dir = 1;
    for (auto _ : state) {
        mover->Move({0.05f * dir, -0.05f, 0}, false, dir > 0, true);
        dir = -dir;
        benchmark::DoNotOptimize(mover->collisions.below);
    }
    e.Reset();
}
BENCHMARK(BM_Controller2DMove)->Arg(20)->Arg(200)->Arg(1600)->Unit(benchmark::kMicrosecond);

// Walks its controller back and forth every frame, as a ground enemy does.
class Pacer : public Behaviour {
    VD_COMPONENT(Pacer)
  public:
    Controller2D* controller = nullptr;
    float dir = 1;
    void Update() override {
        controller->Move({0.05f * dir, -0.05f, 0}, false, dir > 0, true);
        dir = -dir;
    }
};
VD_REGISTER_COMPONENT(Pacer, Behaviour) {}

// One frame of 60 controllers moving among 400 colliders.
void BM_FrameOf60ControllersAmong400Colliders(benchmark::State& state) {
    auto& e = runtime::Engine::Get();
    e.Reset();
    for (int i = 0; i < 300; ++i) Block({-150.0f + i, -0.5f}, {1, 1});
    for (int i = 0; i < 40; ++i) Block({-100.0f + i * 5.0f, 1.5f + (i % 3) * 1.5f}, {0.6f, 0.6f});
    for (int i = 0; i < 60; ++i) {
        GameObject* go = GameObject::Create("Enemy");
        go->setLayer(kEnemy);
        go->transform().setPosition({-120.0f + i * 4.0f, 0.5f, 0});
        go->AddComponent<BoxCollider2D>();
        auto* c = go->AddComponent<Controller2D>();
        c->collisionMask.value = 1 << kGround;
        go->AddComponent<Pacer>()->controller = c;
    }
    e.Step();
    for (auto _ : state) e.Step();
    e.Reset();
}
BENCHMARK(BM_FrameOf60ControllersAmong400Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vd
