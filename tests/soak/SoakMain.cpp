// Soak run: plays random well-formed levels (LevelGenerator) in the game scene, each twice: with
// random presses at random moments, and with the autoplayer. Every frame the board must keep
// its invariant, and every run must end in a win or a loss.
//   sortwell-soak [LEVELS] [FIRST_SEED]
// Prints one line per failure and a summary; exits 1 when anything failed.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/StoreService.h"
#include "game/startup/GameProcess.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/LevelGenerator.h"
#include "game/board/BoardInvariant.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/SortwellGameManager.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"
#include "game/ui/UIManager.h"

namespace {

using namespace Sortwell;
using UISystems::GameState;
using UISystems::UIManager;

constexpr float FrameSeconds = 1.0f / 60.0f;
// Longer than any generated level takes, even pressed at random.
constexpr double LimitSeconds = 600.0;
// The board is still checked this long after the end, while the screen changes.
constexpr int FramesAfterEnd = 90;

struct Outcome {
    std::string fault;  // empty when the run was sound
    bool IsWon = false;
    long frames = 0;
    int presses = 0;
};

struct Tally {
    int runs = 0, wins = 0, losses = 0, faults = 0, presses = 0;
    long frames = 0;
};

void ResetProcessState() { GameProcess::Reset(); }

bool IsOver() { return UIManager::gameState == GameState::LEVELCOMPLETE || UIManager::gameState == GameState::GAMEOVER; }

// Plays one level in a fresh world: random presses from `seed`, or the autoplayer.
Outcome Play(const LevelData& level, bool withAutoplayer, std::uint32_t seed) {
    ResetProcessState();
    Outcome outcome;
    {
        auto database = std::make_shared<LevelsDatabase>();
        database->levels.assign(12, level);
        Engine::World world;
        Engine::KeyValueStore& store = world.Service<Engine::StoreService>().Store();
        store.SetInt("LEVEL", 11);  // no tutorial step there
        store.SetInt("First", 0);
        world.SetScreenSize(1080, 1920);
        GameScene::Register(world, database);
        world.Service<Engine::SceneManager>().LoadScene(GameScene::Name);
        world.RunFor(1.5);
        Engine::Ref<Autoplayer> autoplayer;
        if (withAutoplayer) autoplayer = &world.CreateObject("Autoplayer").AddComponent<Autoplayer>();

        std::mt19937 random(seed);
        int waitFrames = 0;
        const double start = world.GetTime().GameTime();
        int afterEnd = -1;
        for (;; ++outcome.frames) {
            const SortwellGameManager* manager = SortwellGameManager::instance.Get();
            if (!manager) {
                outcome.fault = "the board manager is gone";
                break;
            }
            if (const std::string broken = BoardInvariant(*manager, level); !broken.empty()) {
                outcome.fault = "frame " + std::to_string(outcome.frames) + ": " + broken;
                break;
            }
            if (afterEnd < 0 && IsOver()) {
                outcome.IsWon = UIManager::gameState == GameState::LEVELCOMPLETE;
                afterEnd = 0;
            }
            if (afterEnd >= 0 && ++afterEnd > FramesAfterEnd) break;
            if (afterEnd < 0 && world.GetTime().GameTime() - start > LimitSeconds) {
                outcome.fault = "neither won nor lost after " + std::to_string(LimitSeconds) + " s";
                break;
            }
            if (!withAutoplayer && afterEnd < 0 && --waitFrames <= 0) {
                // A press on a random belt's arrow at once, a few frames on or a while later.
                const auto& belts = manager->conveyorBelts;
                const Engine::Camera* camera = Engine::Camera::Main(world);
                if (!belts.empty() && camera) {
                    if (const ConveyorBelt* belt = belts[random() % belts.size()].Get())
                        if (const auto pixel = ArrowLocator::ArrowPixel(*belt, *camera)) {
                            world.Service<Engine::Input>().FeedPointerDown(*pixel);
                            world.Service<Engine::Input>().FeedPointerUp(*pixel);
                            ++outcome.presses;
                        }
                }
                const unsigned roll = random() % 100;
                waitFrames = roll < 25 ? 1 : roll < 60 ? 2 + static_cast<int>(random() % 10) : 12 + static_cast<int>(random() % 60);
            }
            world.Step(FrameSeconds);
        }
        if (const Autoplayer* player = autoplayer.Get()) outcome.presses = static_cast<int>(player->presses.size());
    }
    ResetProcessState();
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::atoi(argv[1]) : 20;
    const std::uint64_t firstSeed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    if (levels <= 0) {
        std::fprintf(stderr, "usage: sortwell-soak [LEVELS] [FIRST_SEED]\n");
        return 2;
    }
    Engine::LogCapture quiet;  // the game's own log lines are not what a soak looks for
    const auto started = std::chrono::steady_clock::now();
    Tally random, autoplayed;
    for (int i = 0; i < levels; ++i) {
        const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(i);
        const LevelData level = LevelGenerator::Generate(seed);
        for (bool withAutoplayer : {false, true}) {
            Tally& tally = withAutoplayer ? autoplayed : random;
            const Outcome outcome = Play(level, withAutoplayer, static_cast<std::uint32_t>(seed));
            ++tally.runs;
            tally.frames += outcome.frames;
            tally.presses += outcome.presses;
            if (!outcome.fault.empty()) {
                ++tally.faults;
                std::printf("soak: level seed %llu, %s: %s\n", static_cast<unsigned long long>(seed),
                            withAutoplayer ? "autoplayer" : "random presses", outcome.fault.c_str());
            } else if (outcome.IsWon) {
                ++tally.wins;
            } else {
                ++tally.losses;
            }
        }
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (const auto& [name, tally] : {std::pair<const char*, const Tally&>{"random presses", random},
                                      std::pair<const char*, const Tally&>{"autoplayer", autoplayed}}) {
        std::printf("soak: %s: %d runs, %d won, %d lost, %d faults, %ld frames, %d presses\n", name, tally.runs,
                    tally.wins, tally.losses, tally.faults, tally.frames, tally.presses);
    }
    std::printf("soak: %d levels (seeds %llu to %llu) in %.1f s\n", levels, static_cast<unsigned long long>(firstSeed),
                static_cast<unsigned long long>(firstSeed + static_cast<std::uint64_t>(levels) - 1), seconds);
    return random.faults + autoplayed.faults == 0 ? 0 : 1;
}
