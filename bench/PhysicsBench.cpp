// Ray queries and trigger contacts over a board-sized crowd of colliders.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace {

constexpr int ColliderCount = 1000;

// 1000 boxes on a 40 x 25 grid in front of the camera, every third one turned, with a few
// depths so rays have several candidates to sort.
std::vector<Engine::GameObject*> BuildCrowd(Engine::World& world) {
    std::vector<Engine::GameObject*> objects;
    for (int i = 0; i < ColliderCount; ++i) {
        auto& o = world.CreateObject("box");
        // Columns run from x = -30 to 28.5, rows from y = -18 to 18, and z cycles through seven
        // depths from 40 to 52. Box 999 has column 39, row 24 and depth step 5, so it stands at
        // (28.5, 18, 50).
        o.SetPosition({(i % 40) * 1.5f - 30.0f, (i / 40) * 1.5f - 18.0f, 40.0f + (i % 7) * 2.0f});
        // Box 3 is turned by (45, 90, 30) degrees, while box 0 and each further multiple of 60
        // come out with zero angles.
        if (i % 3 == 0) o.SetEulerAngles({15.0f * (i % 5), 30.0f * (i % 4), 10.0f * (i % 6)});
        auto& box = o.AddComponent<Engine::BoxCollider>();
        // The depth follows the same i % 3 as the turn, so the turned boxes are 0.5 deep and the
        // straight ones 1.0 or 1.5.
        box.size = {1.0f, 1.0f, 0.5f + (i % 3) * 0.5f};
        objects.push_back(&o);
    }
    return objects;
}

std::vector<glm::vec2> ScreenPoints(const Engine::World& world, int count) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < count; ++i)
        points.push_back({Engine::Random::Range(0.0f, static_cast<float>(world.ScreenWidth())),
                          Engine::Random::Range(0.0f, static_cast<float>(world.ScreenHeight()))});
    return points;
}

// Rays go through random pixels drawn before the loop, so making them is not timed. The 256 points
// are reused in turn, and hitRate is the share of rays that hit something, from 0 to 1.
void BM_RaycastFromPixel1000Colliders(benchmark::State& state) {
    Engine::World world;
    world.CreateObject("camera").AddComponent<Engine::Camera>().fieldOfView = 60.0f;
    BuildCrowd(world);
    auto& physics = world.Service<Engine::PhysicsWorld>();
    auto points = ScreenPoints(world, 256);
    size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        auto hit = physics.RaycastFromPixel(points[next++ % points.size()]);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastFromPixel1000Colliders)->Unit(benchmark::kMicrosecond);

// The same query right after every box moved: the price of refreshing every cached shape.
void BM_RaycastAfterAllMoved1000Colliders(benchmark::State& state) {
    Engine::World world;
    world.CreateObject("camera").AddComponent<Engine::Camera>();
    auto objects = BuildCrowd(world);
    auto& physics = world.Service<Engine::PhysicsWorld>();
    auto points = ScreenPoints(world, 256);
    size_t next = 0;
    float shift = 0.0f;
    for (auto _ : state) {
        shift = shift > 0.5f ? 0.0f : shift + 0.01f;
        // The 1000 position writes are timed together with the single ray, so the result is the
        // sum of both.
        for (auto* o : objects) o->SetLocalPosition(o->LocalPosition() + glm::vec3(0.0f, 0.0f, shift));
        benchmark::DoNotOptimize(physics.RaycastFromPixel(points[next++ % points.size()]));
    }
}
BENCHMARK(BM_RaycastAfterAllMoved1000Colliders)->Unit(benchmark::kMicrosecond);

// A frame's contact step: 20 trigger volumes among the 1000 boxes, nothing moving.
void BM_TriggerStep1000Colliders20Volumes(benchmark::State& state) {
    Engine::World world;
    auto objects = BuildCrowd(world);
    for (int i = 0; i < 20; ++i) {
        // Steps of 50 pick boxes 0, 50 and so on up to 950. The pointer is used unchecked because
        // BuildCrowd gives each object a BoxCollider.
        auto* box = objects[static_cast<size_t>(i) * 50]->GetComponent<Engine::BoxCollider>();
        box->IsTrigger = true;
        box->size = {4.0f, 4.0f, 20.0f};
    }
    // This frame runs before the loop, so the cost of the first step over a fresh world stays out
    // of the timing.
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["contacts"] = world.Service<Engine::PhysicsWorld>().ContactCount();
}
BENCHMARK(BM_TriggerStep1000Colliders20Volumes)->Unit(benchmark::kMicrosecond);

// A board's tear-down: 1000 belt-like volumes, each holding eight boxes, all destroyed in one
// frame. Every collider's contacts end together.
void BM_TearDown1000VolumesWith8000Contacts(benchmark::State& state) {
    int contacts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<Engine::World>();
        Engine::GameObject& board = world->CreateObject("board");
        for (int i = 0; i < 1000; ++i) {
            auto& belt = world->CreateObject("belt", &board);
            // The volumes are 2 wide at a spacing of 3, which leaves a gap of 1 between
            // neighbours. Cups reach from -0.85 to 0.65 around their belt's centre, so each
            // overlaps its own volume alone.
            belt.SetPosition({(i % 40) * 3.0f, (i / 40) * 3.0f, 0.0f});
            auto& volume = belt.AddComponent<Engine::BoxCollider>();
            volume.IsTrigger = true;
            volume.size = {2.0f, 2.0f, 2.0f};
            for (int c = 0; c < 8; ++c) {
                auto& cup = world->CreateObject("cup", &belt);
                cup.SetLocalPosition({-0.8f + 0.2f * static_cast<float>(c), 0.0f, 0.0f});
                cup.AddComponent<Engine::BoxCollider>().size = {0.1f, 0.1f, 0.1f};
            }
        }
        world->Step(1.0f / 60.0f);
        contacts = world->Service<Engine::PhysicsWorld>().ContactCount();
        state.ResumeTiming();
        world->Destroy(&board);
        world->Step(1.0f / 60.0f);
        state.PauseTiming();
        // Freeing the world stays off the clock. The timer has to be resumed afterwards, because
        // PauseTiming at the top of the next pass expects it to be running.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["contacts"] = contacts;
}
BENCHMARK(BM_TearDown1000VolumesWith8000Contacts)->Unit(benchmark::kMillisecond);

} // namespace
