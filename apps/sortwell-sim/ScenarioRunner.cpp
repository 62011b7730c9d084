#include "ScenarioRunner.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "BoardSnapshot.h"
#include "apps/shared/FingerAim.h"
#include "apps/shared/KeyNames.h"
#include "content/DemoScene.h"
#include "content/GameScene.h"
#include "content/LoadingScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "game/autoplay/Autoplayer.h"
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
    IsHooked = true;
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
        if (options.IsAutoplay) AddAutoplayer();
    }));
}

void ScenarioRunner::Unhook() {
    if (!IsHooked) return;
    IsHooked = false;
    for (Engine::Connection& connection : connections) connection.Disconnect();
    connections.clear();
    Engine::Log::RemoveSink(logSink);
}

void ScenarioRunner::Prepare() {
    world.SetScreenSize(options.screenWidth, options.screenHeight);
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

void ScenarioRunner::AddAutoplayer() {
    auto& autoplayer = world.CreateObject("Autoplayer").AddComponent<Autoplayer>();
    // Its presses go where a scripted tap goes: checked, traced, then fed to the pointer.
    autoplayer.finger = [this](int belt, glm::vec2 pixel) {
        SimOptions::ScheduledPress press;
        press.kind = belt >= 0 ? SimOptions::ScheduledPress::Kind::BeltArrow : SimOptions::ScheduledPress::Kind::Pixel;
        press.belt = belt;
        press.pixel = pixel;
        // Fed during this frame's updates, so the next frame is the one that sees it.
        return Press(press, world.GetTime().GameTime() + FrameSeconds, "autoplay");
    };
}

bool ScenarioRunner::Press(const SimOptions::ScheduledPress& press, double frameTime, const char* by) {
    using Kind = SimOptions::ScheduledPress::Kind;
    Json fields;
    fields["kind"] = press.kind == Kind::UiElement ? "click" : "tap";
    if (by) fields["by"] = by;
    if (press.kind == Kind::BeltArrow) fields["belt"] = press.belt;
    if (press.kind == Kind::UiElement) fields["name"] = press.objectName;
    const Apps::FingerAim aim = Apps::FingerAim::For(world, press);
    if (aim.pixel) {
        fields["x"] = std::round(static_cast<double>(aim.pixel->x) * 10.0) / 10.0;
        fields["y"] = std::round(static_cast<double>(aim.pixel->y) * 10.0) / 10.0;
        if (!aim.over.empty()) fields["over"] = aim.over;
        auto& input = world.Service<Engine::Input>();
        input.FeedPointerDown(*aim.pixel);
        input.FeedPointerUp(*aim.pixel);
    } else if (!aim.refusal.empty()) {
        fields["refused"] = aim.refusal;
        if (refusal.empty()) {
            char at[32];
            std::snprintf(at, sizeof at, "%.3f", TraceWriter::Rounded(frameTime));
            const std::string what = by ? std::string(by) + "'s press"
                                        : (press.kind == Kind::UiElement ? "--click " : "--tap ") +
                                              Apps::CommandLine::Shown(press.argument);
            refusal = what + " at " + at + " s refused: " + aim.refusal;
        }
    } else {
        fields["missing"] = aim.missing;
    }
    // A press made during a frame's updates is written once that frame is over, so the lines
    // the rest of the frame writes, stamped earlier, come before it.
    if (by) pendingInputs.emplace_back(frameTime, std::move(fields));
    else trace.WriteAt(frameTime, "input", fields);
    return aim.pixel.has_value();
}

void ScenarioRunner::WritePendingInputs() {
    for (const auto& [frameTime, fields] : pendingInputs) trace.WriteAt(frameTime, "input", fields);
    pendingInputs.clear();
}

void ScenarioRunner::FeedDueKeys(double nextFrameTime) {
    // Keys do not queue like the pointer: every key due by this frame goes down in it.
    while (nextKey < options.keys.size() && options.keys[nextKey].time <= nextFrameTime + Engine::TimeTolerance) {
        const SimOptions::ScheduledKey& key = options.keys[nextKey++];
        world.Service<Engine::Input>().FeedKeyDown(key.key);
        // As a keyboard does: the key also types into the text field being edited, if any.
        const Engine::EventSystem* events = world.FindService<Engine::EventSystem>();
        Json fields{{"kind", "key"}, {"key", Apps::KeyNames::Name(key.key)}};
        if (Engine::InputField* field = events ? events->FocusedField() : nullptr) {
            if (const std::string typed = Apps::KeyNames::Typed(key.key); !typed.empty()) {
                field->TypeText(typed);
                fields["field"] = field->GetGameObject().name;
            }
        }
        trace.WriteAt(nextFrameTime, "input", fields);
    }
}

void ScenarioRunner::FeedDuePress(double nextFrameTime) {
    // One press per frame: the pointer can only go down once a frame, so a second press due at
    // the same moment goes to the next frame, and its trace line says so.
    if (nextPress < options.presses.size() && options.presses[nextPress].time <= nextFrameTime + Engine::TimeTolerance)
        Press(options.presses[nextPress++], nextFrameTime, nullptr);
}

int ScenarioRunner::Run(const volatile std::sig_atomic_t& stopRequested) {
    Prepare();
    // The state the game starts in, so every later state line reads as a change from a known one.
    trace.Write("state", Json{{"value", UISystems::ToString(UISystems::UIManager::gameState)}});
    GameScene::Register(world, levels);
    DemoScene::Register(world);
    LoadingScene::Register(world);
    world.Service<Engine::SceneManager>().LoadScene(options.scene);
    while (!stopRequested && refusal.empty() && world.GetTime().GameTime() + Engine::TimeTolerance < options.until) {
        WritePendingInputs();
        FeedDuePress(world.GetTime().GameTime() + FrameSeconds);
        FeedDueKeys(world.GetTime().GameTime() + FrameSeconds);
        world.Step(FrameSeconds);
    }
    WritePendingInputs();
    trace.Write("board", BoardSnapshot::Capture(world));
    Unhook();
    world.Service<Engine::StoreService>().Store().Flush();
    if (!refusal.empty()) {
        std::fprintf(stderr, "sortwell-sim: %s\n", refusal.c_str());
        return Apps::CommandLine::UsageError;
    }
    // Stopped early (a signal): what was still to come is named, and the run does not read as passed.
    int status = 0;
    const double stoppedAt = world.GetTime().GameTime();
    for (const auto& aid : Apps::CommandLine::Unmade(options.presses, nextPress, options.keys, nextKey)) {
        std::fprintf(stderr, "sortwell-sim: %s (at %.3f s) not made: the run stopped at %.3f s\n", aid.written.c_str(),
                     aid.due, TraceWriter::Rounded(stoppedAt));
        status = 1;
    }
    return status;
}

} // namespace Sortwell::Sim
