#include "ScenarioRunner.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "BoardSnapshot.h"
#include "apps/shared/KeyNames.h"
#include "apps/shared/UiLookup.h"
#include "content/DemoScene.h"
#include "content/GameScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/autoplay/Autoplayer.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/SortwellGameManager.h"
#include "game/services/Audio_Manager.h"
#include "game/ui/GameState.h"
#include "game/ui/UIManager.h"

namespace Sortwell::Sim {

namespace {

using Json = nlohmann::ordered_json;

// The sound table's name for a clip: the audio system only knows the clip, and a clip may be
// named apart from the sound that plays it.
std::string SoundName(const Engine::AudioClip& clip) {
    if (const Audio_Manager* audio = Audio_Manager::instance.Get())
        for (const auto& sound : audio->sounds)
            if (sound && sound->Clip.get() == &clip) return sound->name;
    return clip.name;
}

} // namespace

ScenarioRunner::ScenarioRunner(SimOptions options, std::shared_ptr<const LevelsDatabase> levels, std::FILE* out)
    : options(std::move(options)), levels(std::move(levels)), trace(world, out) {}

ScenarioRunner::~ScenarioRunner() { Unhook(); }

void ScenarioRunner::Hook() {
    isHooked = true;
    logSink = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) {
        const char* levelName = level == Engine::LogLevel::Error ? "error" : "info";
        trace.Write("log", Json{{"level", levelName}, {"text", std::string(text)}});
    });
    connections.push_back(world.Service<Engine::AudioSystem>().onPlay.Add(
        [this](const Engine::AudioClip& clip, bool) { trace.Write("sound", Json{{"name", SoundName(clip)}}); }));
    connections.push_back(world.Service<Engine::Haptics>().onRequest.Add([this](Engine::HapticKind kind) {
        trace.Write("haptic", Json{{"kind", Engine::HapticKindName(kind)}});
    }));
    connections.push_back(UISystems::UIManager::onGameStateChanged.Add([this](UISystems::GameState state) {
        trace.Write("state", Json{{"value", UISystems::ToString(state)}});
    }));
    connections.push_back(world.Service<Engine::SceneManager>().onSceneLoaded.Add([this](const std::string& name) {
        trace.Write("scene", Json{{"name", name}});
        if (options.isAutoplay) AddAutoplayer();
    }));
}

void ScenarioRunner::Unhook() {
    if (!isHooked) return;
    isHooked = false;
    for (Engine::Connection& connection : connections) connection.Disconnect();
    connections.clear();
    Engine::Log::RemoveSink(logSink);
}

void ScenarioRunner::Prepare() {
    world.SetScreenSize(SimOptions::ScreenWidth, SimOptions::ScreenHeight);
    Engine::Random::InitState(options.seed);
    // Hooked before the store opens, so a store that cannot be used reports in the trace.
    Hook();
    auto& store = world.Service<Engine::StoreService>();
    if (options.prefsPath) store.SetStore(Engine::OpenSqliteStore(*options.prefsPath));
    // Values given on the command line set the stage; they are not part of what the game did,
    // so saves are traced from here on.
    for (const auto& [key, value] : options.presets) store.Store().SetInt(key, value);
    connections.push_back(store.onWrite.Add(
        [this](const std::string& key, int value) { trace.Write("save", Json{{"key", key}, {"value", value}}); }));
}

void ScenarioRunner::AddAutoplayer() { world.CreateObject("Autoplayer").AddComponent<Autoplayer>(); }

void ScenarioRunner::Press(const SimOptions::ScheduledPress& press, double frameTime) {
    using Kind = SimOptions::ScheduledPress::Kind;
    Json fields;
    std::optional<glm::vec2> pixel;
    switch (press.kind) {
    case Kind::Pixel:
        fields["kind"] = "tap";
        pixel = press.pixel;
        break;
    case Kind::BeltArrow: {
        fields["kind"] = "tap";
        fields["belt"] = press.belt;
        const SortwellGameManager* manager = SortwellGameManager::instance.Get();
        const Engine::Camera* camera = Engine::Camera::Main(world);
        const ConveyorBelt* belt = nullptr;
        if (manager && press.belt < static_cast<int>(manager->conveyorBelts.size()))
            belt = manager->conveyorBelts[static_cast<size_t>(press.belt)].Get();
        if (!belt) fields["missing"] = "no such belt";
        else if (!camera) fields["missing"] = "no camera";
        else if (!(pixel = ArrowLocator::ArrowPixel(*belt, *camera))) fields["missing"] = "the belt shows no arrow";
        break;
    }
    case Kind::UiElement: {
        fields["kind"] = "click";
        fields["name"] = press.objectName;
        Engine::GameObject* object = Apps::UiLookup::Find(world, press.objectName);
        if (!object) fields["missing"] = "no UI element of that name";
        else if (!object->IsActiveInHierarchy()) fields["missing"] = "the UI element is inactive";
        else pixel = object->GetComponent<Engine::RectTransform>()->ScreenCenter();
        break;
    }
    }
    if (pixel) {
        fields["x"] = std::round(static_cast<double>(pixel->x) * 10.0) / 10.0;
        fields["y"] = std::round(static_cast<double>(pixel->y) * 10.0) / 10.0;
        std::vector<Engine::GameObject*> over = world.Service<Engine::EventSystem>().RaycastAll(*pixel);
        if (!over.empty()) fields["over"] = over.front()->name;
        auto& input = world.Service<Engine::Input>();
        input.FeedPointerDown(*pixel);
        input.FeedPointerUp(*pixel);
    }
    trace.WriteAt(frameTime, "input", fields);
}

void ScenarioRunner::FeedDueKeys(double nextFrameTime) {
    // Keys do not queue like the pointer: every key due by this frame goes down in it.
    while (nextKey < options.keys.size() && options.keys[nextKey].time <= nextFrameTime + Engine::TimeTolerance) {
        const SimOptions::ScheduledKey& key = options.keys[nextKey++];
        world.Service<Engine::Input>().FeedKeyDown(key.key);
        trace.WriteAt(nextFrameTime, "input", Json{{"kind", "key"}, {"key", Apps::KeyNames::Name(key.key)}});
    }
}

void ScenarioRunner::FeedDuePress(double nextFrameTime) {
    // One press per frame: the pointer can only go down once a frame, so a second press due at
    // the same moment goes to the next frame, and its trace line says so.
    if (nextPress < options.presses.size() && options.presses[nextPress].time <= nextFrameTime + Engine::TimeTolerance)
        Press(options.presses[nextPress++], nextFrameTime);
}

int ScenarioRunner::Run(const volatile std::sig_atomic_t& stopRequested) {
    Prepare();
    // The state the game starts in, so every later state line reads as a change from a known one.
    trace.Write("state", Json{{"value", UISystems::ToString(UISystems::UIManager::gameState)}});
    GameScene::Register(world, levels);
    DemoScene::Register(world);
    world.Service<Engine::SceneManager>().LoadScene(options.scene);
    while (!stopRequested && world.GetTime().GameTime() + Engine::TimeTolerance < options.until) {
        FeedDuePress(world.GetTime().GameTime() + FrameSeconds);
        FeedDueKeys(world.GetTime().GameTime() + FrameSeconds);
        world.Step(FrameSeconds);
    }
    trace.Write("board", BoardSnapshot::Capture(world));
    Unhook();
    world.Service<Engine::StoreService>().Store().Flush();
    return 0;
}

} // namespace Sortwell::Sim
