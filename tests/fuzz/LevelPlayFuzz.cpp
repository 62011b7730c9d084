// Fuzz target: any bytes as a level file, then play. A file the game accepts is built on the
// board and played for a few hundred frames with presses taken from the input's last bytes;
// the board must keep its invariant on every frame.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/GameScene.h"
#include "content/ShippedLevels.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/StoreService.h"
#include "game/startup/GameProcess.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/board/BoardInvariant.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/SortwellGameManager.h"
#include "game/level/LevelChecks.h"
#include "game/level/LevelLoader.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"
#include "game/ui/UIManager.h"

namespace {

constexpr int Frames = 400;
constexpr float FrameSeconds = 1.0f / 60.0f;
// The bytes at the end of the input steer the presses: one press per pair.
constexpr std::size_t PressBytes = 64;

void ResetProcessState() { Sortwell::GameProcess::Reset(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Sortwell::LoadResult loaded = Sortwell::LevelLoader::LoadFromString(text, "fuzz.json");
    if (!loaded.ok || loaded.database.levels.empty()) return 0;
    if (!Sortwell::ValidateContent(loaded.database, Sortwell::ShippedLevels::Limits(), "fuzz.json").ok) return 0;

    // Quiet: the game's log lines are not what a fuzz run looks for.
    Engine::LogCapture quiet;
    ResetProcessState();
    {
        const Sortwell::LevelData level = loaded.database.levels.front();
        auto database = std::make_shared<Sortwell::LevelsDatabase>();
        database->levels.assign(12, level);
        auto world = std::make_unique<Engine::World>();
        Engine::KeyValueStore& store = world->Service<Engine::StoreService>().Store();
        store.SetInt("LEVEL", 11);  // a level with no tutorial step
        store.SetInt("First", 0);
        world->SetScreenSize(1080, 1920);
        Sortwell::GameScene::Register(*world, database);
        world->Service<Engine::SceneManager>().LoadScene(Sortwell::GameScene::Name);

        const std::size_t steer = size > PressBytes ? size - PressBytes : 0;
        std::size_t next = steer;
        for (int frame = 0; frame < Frames; ++frame) {
            const Sortwell::SortwellGameManager* manager = Sortwell::SortwellGameManager::instance.Get();
            const Engine::Camera* camera = Engine::Camera::Main(*world);
            if (frame % 6 == 0 && next + 1 < size && manager && camera) {
                // Mostly a press on a belt's arrow, as a player would; now and then anywhere.
                std::optional<glm::vec2> pixel;
                const auto& belts = manager->conveyorBelts;
                if (data[next] < 224 && !belts.empty()) {
                    if (const Sortwell::ConveyorBelt* belt = belts[data[next + 1] % belts.size()].Get())
                        pixel = Sortwell::ArrowLocator::ArrowPixel(*belt, *camera);
                } else {
                    pixel = glm::vec2(static_cast<float>(data[next + 1]) / 255.0f * 1080.0f,
                                      static_cast<float>(data[next]) / 255.0f * 1920.0f);
                }
                next += 2;
                if (pixel) {
                    world->Service<Engine::Input>().FeedPointerDown(*pixel);
                    world->Service<Engine::Input>().FeedPointerUp(*pixel);
                }
            }
            world->Step(FrameSeconds);
            if (const Sortwell::SortwellGameManager* manager = Sortwell::SortwellGameManager::instance.Get()) {
                const std::string broken = Sortwell::BoardInvariant(*manager, level);
                if (!broken.empty()) {
                    std::fprintf(stderr, "frame %d: %s\n", frame, broken.c_str());
                    std::abort();
                }
            }
        }
    }
    ResetProcessState();
    return 0;
}
