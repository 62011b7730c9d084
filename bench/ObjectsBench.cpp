// Frame cost of many objects with a trivial per-frame callback, beside the floor it is judged
// against: a plain loop of virtual calls over the very same components.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace {

class Counter : public Engine::Component {
public:
    int ticks = 0;
    virtual void Tick() { ++ticks; }

protected:
    void Update() override { ++ticks; }
};

constexpr int ObjectCount = 10000;

void BM_PlainVirtualLoop10k(benchmark::State& state) {
    Engine::World world;
    std::vector<Counter*> list;
    for (int i = 0; i < ObjectCount; ++i) list.push_back(&world.CreateObject("o").AddComponent<Counter>());
    for (auto _ : state) {
        for (Counter* c : list) c->Tick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainVirtualLoop10k);

void BM_WorldFrame10kObjects(benchmark::State& state) {
    Engine::World world;
    for (int i = 0; i < ObjectCount; ++i) world.CreateObject("o").AddComponent<Counter>();
    world.Step(1.0f / 60.0f); // first frame: Start callbacks
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WorldFrame10kObjects);

} // namespace
