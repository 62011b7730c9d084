// The designer's tool on the shipped levels: `stats` over the whole file, and `solve` of its
// hardest level (the lowest win rate of random placing play), both the search alone and with
// the check that its line wins in the game scene. Run with --benchmark_repetitions=5 and read
// the min and median.
#ifdef SORTWELL_HAS_LEVELS_TOOL
#include <benchmark/benchmark.h>

#include <memory>

#include "apps/sortwell-levels/LevelStats.h"
#include "apps/sortwell-levels/PlanReplay.h"
#include "content/ShippedLevels.h"
#include "game/autoplay/Solver.h"

namespace {

using namespace Sortwell;

std::shared_ptr<const LevelsDatabase> Shipped() {
    static const std::shared_ptr<const LevelsDatabase> database = [] {
        LoadResult result = ShippedLevels::Load(ShippedLevels::DefaultPath());
        return result.ok ? std::make_shared<const LevelsDatabase>(std::move(result.database)) : nullptr;
    }();
    return database;
}

int HardestLevel() {
    static const int hardest = [] {
        const std::vector<Levels::LevelStats> all = Levels::LevelStats::OfDatabase(*Shipped());
        int found = 0;
        for (int i = 1; i < static_cast<int>(all.size()); ++i)
            if (all[static_cast<std::size_t>(i)].play.winRatePlacingPress <
                all[static_cast<std::size_t>(found)].play.winRatePlacingPress)
                found = i;
        return found;
    }();
    return hardest;
}

void BM_StatsOfShippedLevels(benchmark::State& state) {
    if (!Shipped()) {
        state.SkipWithError("the shipped levels do not load");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Levels::LevelStats::OfDatabase(*Shipped()));
    state.counters["levels"] = static_cast<double>(Shipped()->levels.size());
}

void BM_SolveHardestShippedLevel(benchmark::State& state) {
    if (!Shipped()) {
        state.SkipWithError("the shipped levels do not load");
        return;
    }
    const int index = HardestLevel();
    const BoardModel start = Levels::LevelStats::StartBoard(Shipped()->levels[static_cast<std::size_t>(index)]);
    const bool withReplay = state.range(0) != 0;
    std::size_t boards = 0;
    for (auto _ : state) {
        const Solver::Result result = Solver::Solve(start, 5000000);
        boards = result.nodes;
        if (withReplay) benchmark::DoNotOptimize(Levels::PlanReplay::Play(Shipped(), index, result.presses));
    }
    state.counters["level"] = index;
    state.counters["boards"] = static_cast<double>(boards);
}

} // namespace

BENCHMARK(BM_StatsOfShippedLevels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveHardestShippedLevel)->ArgName("replay")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
#endif
