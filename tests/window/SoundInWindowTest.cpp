// The game's sounds on the real sound device: SDL's silent driver pulls samples in real time like
// a sound card, so the mixer's voices start, play and end as they would for a player. Checked
// ear-free, from what the mixer was asked to play and what it reports playing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "GameProcess.h"
#include "VirtualDisplay.h"
#include "content/GameScene.h"
#include "content/LoadingScene.h"
#include "content/ShippedLevels.h"
#include "content/SoundTable.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/Cup.h"
#include "game/board/SortwellGameManager.h"
#include "game/ui/GameState.h"
#include "game/ui/UIManager.h"

namespace {

using Engine::Backend::SdlAudioDevice;
namespace fs = std::filesystem;

// A level that asks for no tutorial when it is not among the first.
const char* PlaceholderLevel = R"(
  { "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red" } ] } ],
    "conveyorBelts": [ { "type": "ConveyorBelt1", "position": [0, 0, -6],
                         "cups": [ { "color": "Red" }, { "color": "Red" }, { "color": "Red" } ] } ] })";
// Won through four tray departures from two presses, the fourth from a waiting slot.
const char* WonLevel = R"(
  { "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red" }, { "trayType": "Slot3", "color": "Red" } ] },
                   { "trays": [ { "trayType": "Slot3", "color": "Red" } ] },
                   { "trays": [ { "trayType": "Slot3", "color": "Red" } ] } ],
    "conveyorBelts": [ { "type": "ConveyorBelt2", "position": [-1.5, 0, -9.5],
                         "cups": [ { "color": "Red" }, { "color": "Red" }, { "color": "Red" },
                                   { "color": "Red" }, { "color": "Red" }, { "color": "Red" },
                                   { "color": "Red" }, { "color": "Red" }, { "color": "Red" } ] },
                       { "type": "ConveyorBelt1", "position": [1.5, 0, -8],
                         "cups": [ { "color": "Red" }, { "color": "Red" }, { "color": "Red" } ] } ] })";
// Lost when the fourth lone colour finds no waiting slot.
const char* LostLevel = R"(
  { "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red" }, { "trayType": "Slot3", "color": "Green" },
                                { "trayType": "Slot3", "color": "Blue" }, { "trayType": "Slot3", "color": "Pink" },
                                { "trayType": "Slot3", "color": "Purple" } ] } ],
    "conveyorBelts": [ { "type": "ConveyorBelt1", "position": [0, 0, -6],
                         "cups": [ { "color": "Green" }, { "color": "Blue" }, { "color": "Pink" },
                                   { "color": "Purple" }, { "color": "Red" }, { "color": "Red" },
                                   { "color": "Red" } ] },
                       { "type": "ConveyorBelt1", "position": [2.5, 0, -6],
                         "cups": [ { "color": "Green" }, { "color": "Green" }, { "color": "Blue" },
                                   { "color": "Blue" }, { "color": "Pink" }, { "color": "Pink" },
                                   { "color": "Purple" }, { "color": "Purple" } ] } ] })";

std::string LevelsFile(const std::vector<const char*>& levels) {
    std::string text = "{ \"levels\": [";
    for (size_t i = 0; i < levels.size(); ++i) text += (i ? ",\n" : "") + std::string(levels[i]);
    return text + "\n] }";
}

// A voice the game asked the sound device for, and what the mixer made of it at once.
struct StartedVoice {
    std::string clip;
    bool IsLooping = false;
    Engine::VoiceId id = 0;
    bool IsPlayingAtStart = false;
    std::chrono::steady_clock::time_point at;
};

// Hands every call on to the real device and notes each voice started.
class WitnessDevice : public Engine::AudioDevice {
public:
    WitnessDevice(std::unique_ptr<SdlAudioDevice> device, std::vector<StartedVoice>& started)
        : device(std::move(device)), started(started) {}

    Engine::VoiceId StartVoice(const Engine::VoiceParams& params) override {
        const Engine::VoiceId id = device->StartVoice(params);
        started.push_back({params.clip ? params.clip->name : "", params.IsLooping, id, device->IsVoicePlaying(id),
                           std::chrono::steady_clock::now()});
        return id;
    }
    void StopVoice(Engine::VoiceId id) override { device->StopVoice(id); }
    bool IsVoicePlaying(Engine::VoiceId id) const override { return device->IsVoicePlaying(id); }
    double VoicePosition(Engine::VoiceId id) const override { return device->VoicePosition(id); }
    void SetVoicePosition(Engine::VoiceId id, double seconds) override { device->SetVoicePosition(id, seconds); }
    void SetVoiceVolume(Engine::VoiceId id, float volume) override { device->SetVoiceVolume(id, volume); }
    void SetVoicePitch(Engine::VoiceId id, float pitch) override { device->SetVoicePitch(id, pitch); }
    void Update() override { device->Update(); }

private:
    std::unique_ptr<SdlAudioDevice> device;
    std::vector<StartedVoice>& started;
};

class SoundInWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        levelsPath = fs::temp_directory_path() / ("sortwell-sound-window-" + std::to_string(::getpid()) + ".json");
        // Levels 0 and 1 ask for tutorials; the run starts on 2.
        std::ofstream(levelsPath) << LevelsFile({PlaceholderLevel, PlaceholderLevel, WonLevel, LostLevel});
    }
    void TearDown() override {
        fs::remove(levelsPath);
        unsetenv("SDL_AUDIODRIVER");
    }

    // One frame of 1/60 s of game time, and never ahead of the wall clock, so the sound device
    // has played at least as long as the game has run.
    void Frame() {
        world.Step(1.0f / 60.0f);
        const double game = world.GetTime().GameTime();
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() < game) SDL_Delay(2);
        WatchMusic();
    }
    // Notes when the music's read point jumps back to the start of its clip.
    void WatchMusic() {
        for (const StartedVoice& voice : started) {
            if (voice.clip != Sortwell::SoundTable::MusicName) continue;
            const double position = world.Service<Engine::AudioSystem>().Device().VoicePosition(voice.id);
            if (position + 1.0 < lastMusicPosition) IsMusicWrapped = true;
            lastMusicPosition = position;
            return;
        }
    }
    void RunFor(double seconds) {
        const double end = world.GetTime().GameTime() + seconds;
        while (world.GetTime().GameTime() + 1e-6 < end) Frame();
    }
    void Press(glm::vec2 pixel) {
        auto& input = world.Service<Engine::Input>();
        input.FeedPointerDown(pixel);
        input.FeedPointerUp(pixel);
        Frame();
    }
    std::optional<glm::vec2> BeltArrow(size_t index) {
        const Sortwell::SortwellGameManager* manager = Sortwell::SortwellGameManager::instance.Get();
        const Engine::Camera* camera = Engine::Camera::Main(world);
        if (!manager || !camera || index >= manager->conveyorBelts.size()) return std::nullopt;
        const Sortwell::ConveyorBelt* belt = manager->conveyorBelts[index].Get();
        return belt ? Sortwell::ArrowLocator::ArrowPixel(*belt, *camera) : std::nullopt;
    }
    std::optional<glm::vec2> FrontCup(size_t index) {
        const Sortwell::SortwellGameManager* manager = Sortwell::SortwellGameManager::instance.Get();
        const Engine::Camera* camera = Engine::Camera::Main(world);
        if (!manager || !camera || index >= manager->conveyorBelts.size()) return std::nullopt;
        const Sortwell::ConveyorBelt* belt = manager->conveyorBelts[index].Get();
        if (!belt || belt->cupsOnBelt.empty() || !belt->cupsOnBelt.front()) return std::nullopt;
        // Aim at the cup's middle, not its foot on the belt.
        const glm::vec3 foot = belt->cupsOnBelt.front()->GetGameObject().Position();
        return glm::vec2(camera->WorldToPixel(foot + glm::vec3(0.0f, 0.3f, 0.0f)));
    }
    std::optional<glm::vec2> Button(const std::string& name) {
        std::optional<glm::vec2> found;
        auto visit = [&](auto& self, Engine::GameObject& object) -> void {
            if (found) return;
            if (object.name == name && object.IsActiveInHierarchy())
                if (auto* rect = object.GetComponent<Engine::RectTransform>()) found = rect->ScreenCenter();
            for (Engine::GameObject* child : object.Children()) self(self, *child);
        };
        for (Engine::GameObject* root : world.Roots()) visit(visit, *root);
        return found;
    }
    // Plays frames until the condition holds; false once `limit` seconds of game time have passed.
    template <class F>
    bool WaitFor(F condition, double limit) {
        const double end = world.GetTime().GameTime() + limit;
        while (!condition()) {
            if (world.GetTime().GameTime() > end) return false;
            Frame();
        }
        return true;
    }

    fs::path levelsPath;
    // Declared before the world, so it outlives the device that writes to it.
    std::vector<StartedVoice> started;
    double lastMusicPosition = 0;
    bool IsMusicWrapped = false;
    Engine::World world;
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
};

TEST_F(SoundInWindowTest, EverySoundOfPlayStartsAMixerVoiceAndTheMusicLoopsPastItsClip) {
    std::string error;
    auto device = SdlAudioDevice::Open(error);
    ASSERT_TRUE(device) << error;
    world.Service<Engine::AudioSystem>().SetDevice(std::make_unique<WitnessDevice>(std::move(device), started));
    world.SetScreenSize(1080, 1920);
    world.Service<Engine::StoreService>().Store().SetInt("LEVEL", 2);

    Sortwell::LoadResult loaded = Sortwell::ShippedLevels::Load(levelsPath);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    auto levels = std::make_shared<const Sortwell::LevelsDatabase>(std::move(loaded.database));
    // The start-up of the game itself: the loading scene first, the game scene behind it.
    Sortwell::GameScene::Register(world, levels);
    Sortwell::LoadingScene::Register(world);
    wallStart = std::chrono::steady_clock::now();
    world.Service<Engine::SceneManager>().LoadScene(Sortwell::LoadingScene::Name);
    ASSERT_TRUE(WaitFor(
        [] {
            return Sortwell::SortwellGameManager::instance && UISystems::UIManager::gameState == UISystems::GameState::GAME;
        },
        10.0));
    // The loading screen takes every press until it has faded out over the game (1 s).
    RunFor(1.2);

    // A press on a cup, then the two belts: four departures, the level won.
    auto cup = FrontCup(0);
    ASSERT_TRUE(cup);
    Press(*cup);
    RunFor(0.2);
    auto arrow0 = BeltArrow(0);
    auto arrow1 = BeltArrow(1);
    ASSERT_TRUE(arrow0 && arrow1);
    Press(*arrow0);
    RunFor(0.2);
    Press(*arrow1);
    ASSERT_TRUE(WaitFor([] { return UISystems::UIManager::gameState == UISystems::GameState::LEVELCOMPLETE; }, 6.0));
    RunFor(2.0); // the next-level button grows in last
    auto next = Button("NextLevelButton");
    ASSERT_TRUE(next);
    Press(*next);
    // The next level is lost: three lone colours fill the waiting slots, the fourth fits nowhere.
    ASSERT_TRUE(WaitFor([] { return UISystems::UIManager::gameState == UISystems::GameState::GAME; }, 3.0));
    RunFor(0.5);
    for (int i = 0; i < 4; ++i) {
        auto arrow = BeltArrow(0);
        ASSERT_TRUE(arrow) << "press " << i;
        Press(*arrow);
        RunFor(1.0);
    }
    ASSERT_TRUE(WaitFor([] { return UISystems::UIManager::gameState == UISystems::GameState::GAMEOVER; }, 3.0));
    RunFor(0.2);
    // Back to the menu, whose level column pops up with its sound.
    ASSERT_TRUE(UISystems::UIManager::instance);
    UISystems::UIManager::instance->SetMenu();
    RunFor(0.2);

    // Every voice the game asked for was taken by the mixer and was playing at once.
    std::map<std::string, int> voiced;
    for (const StartedVoice& voice : started) {
        EXPECT_NE(voice.id, 0u) << voice.clip;
        EXPECT_TRUE(voice.IsPlayingAtStart) << voice.clip;
        ++voiced[voice.clip];
    }
    for (const std::string& name : Sortwell::SoundTable::SoundNames()) {
        EXPECT_GT(voiced[name], 0) << name << " was never voiced";
    }

    // The music: one looping voice for the whole run, through the level change, still playing
    // after longer than its clip lasts.
    const std::string& musicName = Sortwell::SoundTable::MusicName;
    ASSERT_EQ(voiced[musicName], 1);
    std::optional<StartedVoice> music;
    for (const StartedVoice& voice : started)
        if (voice.clip == musicName) music = voice;
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->IsLooping);
    double clipLength = 0;
    for (const auto& sound : Sortwell::SoundTable::Build())
        if (sound->name == musicName) clipLength = sound->Clip->LengthSeconds();
    ASSERT_GT(clipLength, 0.0);
    const auto playedSeconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - music->at).count();
    };
    // Play on, the end screen up, until the music has outlasted its clip.
    ASSERT_TRUE(WaitFor([&] { return playedSeconds() > clipLength + 1.0; }, clipLength + 2.0));
    const double played = playedSeconds();
    auto& audio = world.Service<Engine::AudioSystem>();
    EXPECT_TRUE(audio.Device().IsVoicePlaying(music->id));
    // The mixer really moved through the clip and came round to its start again.
    EXPECT_GT(audio.Device().VoicePosition(music->id), 0.0);
    EXPECT_TRUE(IsMusicWrapped) << "played " << played << " s of a " << clipLength << " s clip without wrapping";
}

// The game executable itself, in a window on a private display: its log names each clip the
// mixer voiced, the first time it sounds.
TEST(SoundInGameWindowTest, TheGameVoicesTheBoardsSoundsAndALoopingMusic) {
    VirtualDisplay display;
    ASSERT_TRUE(display.IsRunning()) << display.Problem();
    const fs::path levelsFile = fs::temp_directory_path() / ("sortwell-sound-game-" + std::to_string(::getpid()) + ".json");
    std::ofstream(levelsFile) << LevelsFile({WonLevel});
    const fs::path prefs = fs::temp_directory_path() / ("sortwell-sound-game-" + std::to_string(::getpid()) + ".sqlite");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(prefs.string() + suffix);

    // A first launch: the level's tutorial card is closed first, then both belts go.
    auto environment = display.Environment();
    environment["SDL_AUDIODRIVER"] = "dummy";
    GameProcess run = GameProcess::Run({"--levels", levelsFile.string(), "--prefs", prefs.string(), "--window", "360x640",
                                        "--frames", "600", "--click", "5:CloseTutorialButton", "--tap", "6:belt=0", "--tap",
                                        "6.2:belt=1"},
                                       environment);
    fs::remove(levelsFile);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(prefs.string() + suffix);
    ASSERT_FALSE(run.IsTimedOut) << run.errors;
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_NE(run.errors.find("audio: 48000 Hz, 2 channels on dummy"), std::string::npos) << run.errors;

    auto count = [&](const std::string& line) {
        size_t n = 0;
        for (size_t at = run.errors.find(line); at != std::string::npos; at = run.errors.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("audio: first voice of " + Sortwell::SoundTable::MusicName + ", looping\n"), 1u) << run.errors;
    for (const char* name : {"Fly", "Jump", "Done", "Combo1", "Combo2", "Level_Complete"})
        EXPECT_EQ(count(std::string("audio: first voice of ") + name + "\n"), 1u) << name << "\n" << run.errors;
    // Nothing lost or missing on this board.
    EXPECT_EQ(count("Game_Over"), 0u) << run.errors;
}

} // namespace
