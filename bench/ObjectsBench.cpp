// Frame cost of many objects with a trivial per-frame callback, beside the floor it is judged
// against: a plain loop of virtual calls over the very same components.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace {

// The floor's call goes through this interface. With one implementation in sight the
// compiler turns a loop of calls into a loop of increments, which is no floor for a frame that
// really calls every component; a second implementation keeps the call a call.
class Ticking {
public:
    virtual ~Ticking() = default;
    virtual void Tick() = 0;
};

class Counter : public Engine::Component, public Ticking {
public:
    int ticks = 0;
    void Tick() override { ++ticks; }

protected:
    void Update() override { ++ticks; }
};

class OtherTicker : public Ticking {
public:
    int ticks = 0;
    void Tick() override { ticks += 2; }
};

constexpr int ObjectCount = 10000;

void BM_PlainVirtualLoop10k(benchmark::State& state) {
    Engine::World world;
    std::vector<Ticking*> list;
    for (int i = 0; i < ObjectCount; ++i) list.push_back(&world.CreateObject("o").AddComponent<Counter>());
    OtherTicker other;
    // Hidden from the optimiser: for all it knows, any entry may be the other kind.
    if (state.max_iterations == 0) list.push_back(&other);
    benchmark::DoNotOptimize(list.data());
    for (auto _ : state) {
        for (Ticking* c : list) c->Tick();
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
