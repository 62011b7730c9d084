// One frame of the game scene while cups are in the air: the largest shipped level, and a stress
// board built here (13 belts, 152 cups, 8 tray lines). Only frames with cups in flight are timed;
// the presses that keep them flying and the rebuilds after a level ends are left out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "content/GameScene.h"
#include "content/ShippedLevels.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/StoreService.h"
#include "game/startup/GameProcess.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/BoardModel.h"
#include "game/autoplay/Solver.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/Cup.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/board/WaitingSlot.h"
#include "game/level/LevelLoader.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"
#include "game/ui/UIManager.h"

namespace {

using namespace Sortwell;

constexpr float FrameSeconds = 1.0f / 60.0f;

std::shared_ptr<const LevelsDatabase> ShippedDatabase() {
    const LoadResult result = LevelLoader::LoadFromFile(ShippedLevels::DefaultPath());
    return result.ok ? std::make_shared<const LevelsDatabase>(result.database) : nullptr;
}

int LargestLevel(const LevelsDatabase& database) {
    int best = 0;
    size_t bestCups = 0;
    for (size_t i = 0; i < database.levels.size(); ++i) {
        size_t cups = 0;
        for (const ConveyorBeltData& belt : database.levels[i].conveyorBelts) cups += belt.cups.size();
        if (cups > bestCups) {
            bestCups = cups;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// 13 belts side by side (twelve long ones and a short one), 152 cups in runs of four of seven
// colours, and 8 tray lines of two eight-place trays and a three-place tray each.
std::shared_ptr<const LevelsDatabase> StressDatabase() {
    LevelData level;
    std::vector<TypeColor> places;
    for (int line = 0; line < 8; ++line) {
        const auto color = static_cast<TypeColor>(line % 7);
        TrayLineData trays;
        for (TypeTray kind : {TypeTray::Slot8, TypeTray::Slot8, TypeTray::Slot3}) {
            trays.trays.push_back({kind, color, line % 2 == 1});
            places.insert(places.end(), static_cast<size_t>(TrayPlaces(kind)), color);
        }
        level.trayLines.push_back(trays);
    }
    // Runs of four, dealt round the belts so every belt mixes colours.
    std::vector<std::vector<TypeColor>> runs;
    for (size_t i = 0; i < places.size(); i += 4)
        runs.emplace_back(places.begin() + static_cast<std::ptrdiff_t>(i),
                          places.begin() + static_cast<std::ptrdiff_t>(std::min(i + 4, places.size())));
    std::vector<ConveyorBeltData> belts(13);
    for (size_t b = 0; b < belts.size(); ++b) {
        belts[b].type = b < 12 ? TypeConveyorBelt::ConveyorBelt2 : TypeConveyorBelt::ConveyorBelt1;
        belts[b].position = {-6.0f + static_cast<float>(b), 0.0f, -8.0f};
    }
    const size_t capacity[2] = {12, 8};
    size_t next = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        for (size_t tries = 0; tries < belts.size(); ++tries, next = (next + 5) % belts.size()) {
            ConveyorBeltData& belt = belts[next];
            if (belt.cups.size() + runs[r].size() <= capacity[belt.type == TypeConveyorBelt::ConveyorBelt2 ? 0 : 1]) break;
        }
        for (TypeColor color : runs[r]) belts[next].cups.push_back({color, r % 3 == 2});
        next = (next + 5) % belts.size();
    }
    level.conveyorBelts = std::move(belts);
    auto database = std::make_shared<LevelsDatabase>();
    database->levels.assign(12, level);  // index 11: past the first ten, no tutorial
    return database;
}

// A game scene on one level, kept busy: whenever the board comes to rest a belt is pressed.
class BusyBoard {
public:
    BusyBoard(std::shared_ptr<const LevelsDatabase> levels, int index, bool usesPlan)
        : levels(std::move(levels)), index(index), usesPlan(usesPlan) {
        Start();
    }
    ~BusyBoard() { Reset(); }
    BusyBoard(const BusyBoard&) = delete;
    BusyBoard& operator=(const BusyBoard&) = delete;

    // Steps untimed frames until cups are in flight.
    void KeepCupsFlying() {
        for (int guard = 0; guard < 2000 && Autoplayer::IsBoardQuiet(Manager()); ++guard) {
            if (UISystems::UIManager::gameState != UISystems::GameState::GAME) {
                Start();
                continue;
            }
            if (!Press()) Start();
            world->Step(FrameSeconds);
        }
    }

    void Frame() { world->Step(FrameSeconds); }

    int CupsInFlight() {
        int count = 0;
        const auto countCups = [&count](const CupList& cups) {
            for (const auto& cup : cups)
                if (cup && cup->IsAnim) ++count;
        };
        SortwellGameManager& manager = Manager();
        for (const auto& belt : manager.conveyorBelts)
            if (belt) countCups(belt->cupsOnBelt);
        for (const auto& line : manager.traysCtrs)
            if (line)
                for (const auto& tray : line->trays)
                    if (tray) countCups(tray->cups);
        for (const auto& slot : manager.waitingSlotList)
            if (slot) countCups(slot->cups);
        return count;
    }

    int ObjectCount() const { return world->ObjectCount(); }
    BoardModel Model() { return BoardModel::FromBoard(Manager()); }

private:
    static void ResetProcessState() { GameProcess::Reset(); }

    void Reset() {
        world.reset();
        ResetProcessState();
    }

    void Start() {
        Reset();
        world = std::make_unique<Engine::World>();
        world->SetScreenSize(1080, 1920);
        Engine::KeyValueStore& store = world->Service<Engine::StoreService>().Store();
        store.SetInt("LEVEL", index);
        store.SetInt("First", 0);
        GameScene::Register(*world, levels);
        world->Service<Engine::SceneManager>().LoadScene(GameScene::Name);
        world->RunFor(1.5);
        plan.clear();
        if (usesPlan) plan = Solver::Solve(BoardModel::FromBoard(Manager())).presses;
        std::reverse(plan.begin(), plan.end());
    }

    bool Press() {
        SortwellGameManager& manager = Manager();
        std::optional<int> belt;
        if (usesPlan) {
            if (plan.empty()) return false;
            belt = plan.back();
            plan.pop_back();
            return PressBelt(*belt);
        }
        // Under stress every belt that can send goes at once, best-looking first.
        BoardModel model = BoardModel::FromBoard(manager);
        bool hasPressed = false;
        while (model.GetStatus() == BoardModel::Status::Playing) {
            belt = Solver::Greedy(model);
            if (!belt || model.Press(*belt) != BoardModel::Outcome::Placed || !PressBelt(*belt)) break;
            hasPressed = true;
            // A belt pressed twice in one frame would send its moving follower; one press each.
            model.belts[static_cast<size_t>(*belt)].cups.clear();
        }
        return hasPressed;
    }

    bool PressBelt(int belt) {
        SortwellGameManager& manager = Manager();
        if (belt < 0 || belt >= static_cast<int>(manager.conveyorBelts.size())) return false;
        ConveyorBelt* live = manager.conveyorBelts[static_cast<size_t>(belt)].Get();
        if (!live || live->cupsOnBelt.empty() || !live->cupsOnBelt.front()) return false;
        manager.OnCupClicked(*live->cupsOnBelt.front());
        return true;
    }

    SortwellGameManager& Manager() { return *SortwellGameManager::instance; }

    std::shared_ptr<const LevelsDatabase> levels;
    int index;
    bool usesPlan;
    std::unique_ptr<Engine::World> world;
    std::vector<int> plan;
};

void MeasureFlyingFrames(benchmark::State& state, BusyBoard& board) {
    double cupsInFlight = 0.0;
    for (auto _ : state) {
        board.KeepCupsFlying();
        cupsInFlight += board.CupsInFlight();
        const auto start = std::chrono::steady_clock::now();
        board.Frame();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["cupsInFlight"] = cupsInFlight / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["objects"] = board.ObjectCount();
}

void BM_FrameLargestShippedLevelCupsFlying(benchmark::State& state) {
    const auto database = ShippedDatabase();
    if (!database || database->levels.empty()) {
        state.SkipWithError("the shipped levels do not load");
        return;
    }
    BusyBoard board(database, LargestLevel(*database), /*usesPlan=*/true);
    MeasureFlyingFrames(state, board);
}
BENCHMARK(BM_FrameLargestShippedLevelCupsFlying)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameStressBoardCupsFlying(benchmark::State& state) {
    BusyBoard board(StressDatabase(), 11, /*usesPlan=*/false);
    MeasureFlyingFrames(state, board);
}
BENCHMARK(BM_FrameStressBoardCupsFlying)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the autoplayer pays to plan a level from its opening board.
void BM_SolveLargestShippedLevel(benchmark::State& state) {
    const auto database = ShippedDatabase();
    if (!database || database->levels.empty()) {
        state.SkipWithError("the shipped levels do not load");
        return;
    }
    BusyBoard board(database, LargestLevel(*database), /*usesPlan=*/false);
    const BoardModel start = board.Model();
    std::size_t nodes = 0;
    for (auto _ : state) {
        const Solver::Result result = Solver::Solve(start);
        nodes = result.nodes;
        benchmark::DoNotOptimize(result.presses.data());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_SolveLargestShippedLevel)->Unit(benchmark::kMicrosecond);

// The stress board, and the same board made hopeless (its last tray takes a colour no cup has):
// the search then runs to its limit of boards, the most one plan can cost.
void BM_SolveStressBoard(benchmark::State& state) {
    BusyBoard board(StressDatabase(), 11, /*usesPlan=*/false);
    BoardModel start = board.Model();
    if (state.range(0) == 1) start.lines.back().trays.back().color = TypeColor::none;
    Solver::Result result;
    for (auto _ : state) {
        result = Solver::Solve(start);
        benchmark::DoNotOptimize(result.presses.data());
    }
    state.counters["nodes"] = static_cast<double>(result.nodes);
    state.counters["solved"] = result.IsSolved ? 1.0 : 0.0;
}
BENCHMARK(BM_SolveStressBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// A board far past any designer's: belts on a 25-wide grid, eight cups each, and one-colour tray
// lines to match. Built, given a few frames, and torn down with its world: what a level file
// of that size costs to open and to leave.
std::shared_ptr<const LevelsDatabase> ManyBeltsDatabase(int beltCount) {
    LevelData level;
    for (int b = 0; b < beltCount; ++b) {
        ConveyorBeltData belt;
        belt.type = TypeConveyorBelt::ConveyorBelt1;
        belt.position = {-24.0f + 2.0f * static_cast<float>(b % 25), 0.0f, -6.0f - 3.0f * static_cast<float>(b / 25)};
        belt.cups.assign(8, CupData{TypeColor::Red, false});
        level.conveyorBelts.push_back(belt);
    }
    for (int cups = 8 * beltCount; cups > 0; cups -= 6 * 8) {
        TrayLineData line;
        for (int t = 0; t < 6 && cups - 8 * t > 0; ++t) line.trays.push_back({TypeTray::Slot8, TypeColor::Red, false});
        level.trayLines.push_back(line);
    }
    auto database = std::make_shared<LevelsDatabase>();
    database->levels.assign(12, level);
    return database;
}

void BM_BuildAndTearDownManyBelts(benchmark::State& state) {
    const auto database = ManyBeltsDatabase(static_cast<int>(state.range(0)));
    int objects = 0;
    for (auto _ : state) {
        auto world = std::make_unique<Engine::World>();
        world->SetScreenSize(1080, 1920);
        world->Service<Engine::StoreService>().Store().SetInt("LEVEL", 11);
        GameScene::Register(*world, database);
        world->Service<Engine::SceneManager>().LoadScene(GameScene::Name);
        world->RunFrames(3);
        objects = world->ObjectCount();
        world.reset();
        UISystems::UIManager::ResetProcessState();
        SortwellGameManager::instance = nullptr;
        Audio_Manager::instance = nullptr;
        Vibration_Manager::instance = nullptr;
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_BuildAndTearDownManyBelts)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
