// Frame cost of a board's worth of motion: 2000 tweens running at once on 2000 objects,
// a third each moving, scaling and turning. The target is under 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int TweenCount = 2000;
constexpr float Frame = 1.0f / 60.0f;
constexpr float Forever = 1.0e6f; // long enough that nothing finishes while measuring

void StartMix(std::vector<Engine::GameObject*>& objects, float duration) {
    for (int i = 0; i < TweenCount; ++i) {
        Engine::GameObject& o = *objects[static_cast<size_t>(i)];
        switch (i % 3) {
        case 0:
            Engine::Tweens::Move(o, {static_cast<float>(i), 1.0f, 2.0f}, duration);
            break;
        case 1:
            Engine::Tweens::Scale(o, 2.0f, duration).SetEase(Engine::Ease::OutBack);
            break;
        default:
            Engine::Tweens::LocalRotate(o, {0.0f, 90.0f, 15.0f}, duration).SetEase(Engine::Ease::InOutSine);
            break;
        }
    }
}

std::vector<Engine::GameObject*> MakeObjects(Engine::World& world) {
    std::vector<Engine::GameObject*> objects;
    for (int i = 0; i < TweenCount; ++i) objects.push_back(&world.CreateObject("o"));
    return objects;
}

void BM_Step2000RunningTweens(benchmark::State& state) {
    Engine::World world;
    auto objects = MakeObjects(world);
    StartMix(objects, Forever);
    world.Step(Frame); // the tweens begin
    for (auto _ : state) {
        world.Step(Frame);
        benchmark::ClobberMemory();
    }
    state.counters["running"] = world.Service<Engine::TweenManager>().RunningCount();
}
BENCHMARK(BM_Step2000RunningTweens)->Unit(benchmark::kMicrosecond);

// The same frame without tweens, to show what the tweens themselves cost.
void BM_Step2000IdleObjects(benchmark::State& state) {
    Engine::World world;
    auto objects = MakeObjects(world);
    world.Step(Frame);
    for (auto _ : state) {
        world.Step(Frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Step2000IdleObjects)->Unit(benchmark::kMicrosecond);

// Making 2000 tweens and running the frame in which they begin and the one in which they end.
void BM_Start2000Tweens(benchmark::State& state) {
    Engine::World world;
    auto objects = MakeObjects(world);
    for (auto _ : state) {
        StartMix(objects, Frame);
        world.Step(Frame);
        world.Step(Frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Start2000Tweens)->Unit(benchmark::kMicrosecond);

} // namespace
