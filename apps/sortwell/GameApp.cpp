/*
 * Runs the game in an SDL window and can also play a script: presses and keys go into SDL's event
 * queue as if a player had made them, and screenshots and timings come out. Each pass of the main
 * loop pushes the input that is due, pumps events, steps the world, draws, takes due screenshots,
 * presents and records the frame's cost. Presses, keys and screenshots are each walked by an index
 * that only moves forward. An empty run loads no scenes, adds no renderers and keeps its own
 * clock, because its world is not stepped.
 */
#include "GameApp.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "apps/shared/CommandLine.h"
#include "apps/shared/FingerAim.h"
#include "apps/shared/KeyNames.h"
#include "content/DemoScene.h"
#include "content/GameScene.h"
#include "content/LoadingScene.h"
#include "content/ShippedLevels.h"
#include "engine/backend/sdl/PngImage.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "game/startup/LoadingSceneManager.h"

// The drawing passes are built beside this program; until one is there the frame is only cleared.
#if __has_include("engine/backend/gl/GlSceneRenderer.h")
#include "engine/backend/gl/GlSceneRenderer.h"
// Defined only when the header is present at compile time, so CreateRenderers never names a class
// that does not exist in this build.
#define SORTWELL_HAS_SCENE_RENDERER 1
#endif
#if __has_include("engine/backend/gl/GlUiRenderer.h")
#include "engine/backend/gl/GlUiRenderer.h"
#define SORTWELL_HAS_UI_RENDERER 1
#endif

namespace Sortwell::App {

namespace {

// The step of a run with a set frame count, and also the pace that the wait at the end of the loop
// aims for.
constexpr double FixedStep = 1.0 / 60.0;
// A frame that stalls (a scene build, a dragged window) must not fling the game forward.
constexpr double LongestStep = 0.1;

SDL_Keycode ToSdlKey(Engine::Key key) {
    using Engine::Key;
    const int k = static_cast<int>(key);
    // Relies on letters and digits being consecutive both in Engine::Key and in SDL: Key::C is two
    // past Key::A and so becomes SDLK_a + 2, which is SDLK_c. A reordered enum would send wrong
    // keys without an error.
    if (key >= Key::A && key <= Key::Z) return SDLK_a + (k - static_cast<int>(Key::A));
    if (key >= Key::Digit0 && key <= Key::Digit9) return SDLK_0 + (k - static_cast<int>(Key::Digit0));
    switch (key) {
    case Key::Space: return SDLK_SPACE;
    case Key::Return: return SDLK_RETURN;
    case Key::Escape: return SDLK_ESCAPE;
    case Key::Backspace: return SDLK_BACKSPACE;
    case Key::Tab: return SDLK_TAB;
    case Key::Left: return SDLK_LEFT;
    case Key::Right: return SDLK_RIGHT;
    case Key::Up: return SDLK_UP;
    case Key::Down: return SDLK_DOWN;
    default: return SDLK_UNKNOWN;
    }
}

} // namespace

GameApp::GameApp(GameOptions options, double startWall) : options(std::move(options)), startWall(startWall) {}

// Returns false only if the shipped levels fail to load. A bad file named in the options is logged
// and replaced by them, so the game still starts.
bool GameApp::LoadScenes() {
    LoadResult loaded;
    if (options.levelsPath) {
        loaded = ShippedLevels::Load(*options.levelsPath);
        if (!loaded.ok) Engine::Log::Error("levels: " + loaded.error + "; playing the shipped levels instead");
    }
    // Reached with a fresh result when no file was named, so this relies on a default LoadResult
    // not being ok.
    if (!loaded.ok) {
        loaded = ShippedLevels::Load(ShippedLevels::DefaultPath());
        if (!loaded.ok) {
            std::fprintf(stderr, "sortwell: %s\n", loaded.error.c_str());
            return false;
        }
    }
    auto levels = std::make_shared<const LevelsDatabase>(std::move(loaded.database));
    GameScene::Register(world, levels);
    DemoScene::Register(world);
    LoadingScene::Register(world);
    auto& scenes = world.Service<Engine::SceneManager>();
    // Another scene comes in behind the same loading screen: its loader is pointed there before
    // it starts loading.
    if (options.scene != GameScene::Name)
        sceneChoice = scenes.onSceneLoaded.Add([this](const std::string& name) {
            if (name != LoadingScene::Name) return;
            // Looks at root objects only, so the loading scene has to keep its loader on a root
            // for the choice to take effect.
            for (Engine::GameObject* root : world.Roots())
                if (auto* loader = root->GetComponent<LoadingSceneManager>()) loader->targetScene = options.scene;
            // Works once: if the loading screen comes up again later, its loader keeps whatever
            // target it has by then.
            sceneChoice.Disconnect();
        });
    // Comes last because the scenes must be registered and the handler attached before the loading
    // screen is reported as loaded.
    scenes.LoadScene(LoadingScene::Name);
    return true;
}

// The passes make GL calls, so Run calls this after the platform is open. Start follows the last
// Add, and is called even when no pass was compiled in.
void GameApp::CreateRenderers() {
#ifdef SORTWELL_HAS_SCENE_RENDERER
    renderers.Add(std::make_unique<Engine::Backend::GlSceneRenderer>());
#endif
#ifdef SORTWELL_HAS_UI_RENDERER
    renderers.Add(std::make_unique<Engine::Backend::GlUiRenderer>());
#endif
    renderers.Start();
}

// Aims at the world as it stands now and ends in one of three ways: mouse events are queued, the
// press is refused, or its target is missing. Each way prints one JSON line, so the output
// accounts for every press that was tried.
void GameApp::PushPress(const GameOptions::Press& press) {
    const bool isClick = press.kind == GameOptions::Press::Kind::UiElement;
    nlohmann::ordered_json line{{isClick ? "click" : "tap", press.argument}};
    const Apps::FingerAim aim = Apps::FingerAim::For(world, press);
    if (aim.pixel) {
        line["x"] = aim.pixel->x;
        line["y"] = aim.pixel->y;
        // SDL mouse events use window coordinates, which can differ from drawable pixels on a
        // high-density display. The printed line keeps the pixel.
        const glm::vec2 at = platform.Pump().PixelToWindow(*aim.pixel);
        const Uint32 windowId = SDL_GetWindowID(platform.Window().Handle());
        SDL_Event event{};
        // The pointer moves to the spot before the button goes down, as it would with a real
        // mouse.
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId;
        event.motion.x = static_cast<Sint32>(at.x);
        event.motion.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&event);
        // Down and up are both queued before the world steps again, so no game time passes between
        // them.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            // SDL_Event is a union, so what the motion event left behind would otherwise show up
            // in the button fields.
            event = SDL_Event{};
            event.type = type;
            event.button.windowID = windowId;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<Sint32>(at.x);
            event.button.y = static_cast<Sint32>(at.y);
            SDL_PushEvent(&event);
        }
    } else if (!aim.refusal.empty()) {
        line["refused"] = aim.refusal;
        // Only the first reason is kept. It stops further presses in PushDuePresses and makes Run
        // leave the loop with the usage-error code.
        if (refusal.empty())
            refusal = std::string(isClick ? "--click " : "--tap ") + Apps::CommandLine::Shown(press.argument) +
                      " refused: " + aim.refusal;
    } else {
        // Unlike a refusal, a missing target does not stop the run, and the press counts as made
        // because the index has already moved past it.
        line["missing"] = aim.missing;
    }
    std::printf("%s\n", line.dump().c_str());
    // Output to a pipe is buffered in blocks; flushing lets a reader see the line when the press
    // happens.
    std::fflush(stdout);
}

void GameApp::PushKey(const GameOptions::KeyPress& key) {
    const Uint32 windowId = SDL_GetWindowID(platform.Window().Handle());
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = windowId;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = ToSdlKey(key.key);
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    SDL_PushEvent(&event);
    // A keyboard's printable keys also send their text while text input is on, which is what a
    // focused field reads; Backspace and Return it reads from the key itself.
    const std::string typed = Apps::KeyNames::Typed(key.key);
    // The test against the space character keeps control characters such as a newline from being
    // sent as text.
    if (SDL_IsTextInputActive() && typed.size() == 1 && typed[0] >= ' ') {
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        text.text.windowID = windowId;
        // The rest of the array is still zero from the initialisation, which ends the string after
        // this one character.
        text.text.text[0] = typed[0];
        SDL_PushEvent(&text);
    }
    // Reuses the key-down event with only type and state changed, so the release names the same
    // key.
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    nlohmann::ordered_json line{{"key", key.argument}};
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

// Pushes everything due by `now`, so a long frame can release several steps at once. Each loop
// stops at the first entry that is not due, which is why the lists must be in time order. The
// tolerance covers frame times that add up to a hair less than the round number in the script. A
// refusal ends the presses but not the keys.
void GameApp::PushDuePresses(double now) {
    while (refusal.empty() && nextPress < options.presses.size() &&
           options.presses[nextPress].time <= now + Engine::TimeTolerance)
        PushPress(options.presses[nextPress++]);
    while (nextKey < options.keys.size() && options.keys[nextKey].time <= now + Engine::TimeTolerance)
        PushKey(options.keys[nextKey++]);
}

void GameApp::Draw() {
    renderers.Draw(world, platform.DrawableSize());
}

// Has to run after Draw and before Present, because the content of the back buffer is undefined
// once it has been swapped.
bool GameApp::TakeDueScreenshots(double now) {
    while (nextShot < options.screenshots.size() &&
           options.screenshots[nextShot].after <= now + Engine::TimeTolerance) {
        // All shots due by now are taken from the same frame.
        const auto& shot = options.screenshots[nextShot++];
        const glm::ivec2 size = platform.DrawableSize();
        // Written beside its place and then moved there in one step, so that a write cut short
        // (a full disk, a limit) never leaves half a picture under the name asked for.
        const std::string partial = shot.path + ".partial";
        std::string error;
        if (!Engine::Backend::PngImage::CaptureFramebuffer(size.x, size.y).Write(partial, error)) {
            // A failed clean-up is ignored so that the message printed is about the write itself.
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            std::fprintf(stderr, "sortwell: screenshot %s\n", error.c_str());
            return false;
        }
        std::error_code moved;
        std::filesystem::rename(partial, shot.path, moved);
        if (moved) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            std::fprintf(stderr, "sortwell: screenshot %s: cannot be written (%s)\n", shot.path.c_str(),
                         moved.message().c_str());
            return false;
        }
    }
    return true;
}

bool GameApp::ReportUntakenScreenshots(double now) const {
    // True means that nothing was left over; Run turns false into exit code 1.
    if (nextShot >= options.screenshots.size()) return true;
    for (size_t i = nextShot; i < options.screenshots.size(); ++i)
        std::fprintf(stderr, "sortwell: screenshot %s (at %.3f s) not written: the game stopped at %.3f s\n",
                     options.screenshots[i].path.c_str(), options.screenshots[i].after, now);
    return false;
}

bool GameApp::ReportUnmadePresses(double now) const {
    bool isAllMade = true;
    for (const auto& aid : Apps::CommandLine::Unmade(options.presses, nextPress, options.keys, nextKey)) {
        std::fprintf(stderr, "sortwell: %s (at %.3f s) not made: the game stopped at %.3f s\n", aid.written.c_str(),
                     aid.due, now);
        isAllMade = false;
    }
    return isAllMade;
}

void GameApp::PrintStats() const {
    auto summary = [](const FrameStats::Summary& s) {
        return nlohmann::ordered_json{{"median", s.median}, {"p99", s.p99}, {"max", s.max}};
    };
    const glm::ivec2 size = platform.DrawableSize();
    // nlohmann reads a braced list as an object only if each element is a pair that starts with a
    // string, so the two sizes become the array [width, height] while the rest become named
    // fields.
    nlohmann::ordered_json line{
        {"frames", stats.Count()},
        {"empty", options.IsEmpty},
        {"drawable", {size.x, size.y}},
        {"vsync", platform.Window().IsVsync()},
        {"frameMs",
         {{"cpu", summary(stats.Cpu())}, {"mainCpu", summary(stats.MainCpu())}, {"wall", summary(stats.Wall())}}},
        {"worstAfterFirst", {{"wallMs", stats.WorstWallAfterFirst()}, {"frame", stats.WorstFrameAfterFirst()}}},
        {"firstFrameMs", firstFrameMs},
        {"residentMB", FrameStats::ResidentMegabytes()},
        {"peakResidentMB", FrameStats::PeakResidentMegabytes()},
        {"gl", platform.Window().GlVersion()},
    };
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

int GameApp::Run() {
    Engine::Backend::SdlPlatform::Options platformOptions;
    platformOptions.width = options.width;
    platformOptions.height = options.height;
    platformOptions.prefsPath = options.prefsPath;
    // Measured runs show what a frame costs, not how long the display makes it wait.
    platformOptions.IsVsync = !options.IsStats;
    std::string error;
    if (!platform.Open(platformOptions, error)) {
        std::fprintf(stderr, "sortwell: %s\n", error.c_str());
        return 1;
    }
    // A player's shop roulette must not pick the same item on every launch; driven runs keep
    // the fixed stream so a test sees the same game each time.
    const bool isDriven = options.frames || !options.screenshots.empty() || !options.presses.empty() ||
                          !options.keys.empty();
    // Seeded before the scenes load, so that random draws made during loading already use the new
    // stream.
    if (!isDriven) Engine::Random::InitState(std::random_device{}());
    if (!options.IsEmpty) {
        if (!LoadScenes()) return 1;
        CreateRenderers();
    }

    // With a frame count set, game time no longer depends on the machine's speed: 60 frames
    // advance it by one second.
    const bool isFixedStep = options.frames.has_value();
    double clock = 0;
    double previous = FrameStats::WallSeconds();
    int frame = 0;
    int status = 0;
    const bool hasShots = !options.screenshots.empty();
    while (true) {
        const double frameWall = FrameStats::WallSeconds();
        const double frameCpu = FrameStats::ProcessCpuSeconds();
        const double frameThreadCpu = FrameStats::ThreadCpuSeconds();
        // The world's time stands still in an empty run, so the local clock takes its place for
        // deciding what is due.
        const double now = options.IsEmpty ? clock : world.GetTime().GameTime();
        // Queued ahead of PumpEvents so that the step of this same frame can react to it.
        PushDuePresses(now);
        if (!refusal.empty()) {
            std::fprintf(stderr, "sortwell: %s\n", refusal.c_str());
            status = Apps::CommandLine::UsageError;
            break;
        }
        platform.PumpEvents();
        if (platform.IsQuitRequested()) break;

        // A stall of 0.25 s moves the game on by only 0.1 s. The rest is dropped, not caught up,
        // since `previous` is then set to this frame's start.
        const double step = isFixedStep ? FixedStep : std::clamp(frameWall - previous, 0.0, LongestStep);
        previous = frameWall;
        if (!options.IsEmpty) world.Step(static_cast<float>(step));
        clock += step;

        Draw();
        // Read again after the step: a screenshot is judged by the time of the picture just drawn,
        // input by the time before it.
        const double drawn = options.IsEmpty ? clock : world.GetTime().GameTime();
        if (!TakeDueScreenshots(drawn)) {
            status = 1;
            break;
        }
        platform.Present();
        ++frame;
        const double endWall = FrameStats::WallSeconds();
        if (frame == 1) {
            firstFrameMs = (endWall - startWall) * 1000.0;
            // The loading screen is silent; the music starts with the game scene.
            platform.InstallAudio();
        }
        // Recorded before the delay below, so waiting is not counted as cost. On the first frame
        // the processor times include installing the audio, but the wall time does not, because
        // endWall was read earlier.
        stats.Add((endWall - frameWall) * 1000.0, (FrameStats::ProcessCpuSeconds() - frameCpu) * 1000.0,
                  (FrameStats::ThreadCpuSeconds() - frameThreadCpu) * 1000.0);

        // Without hasShots, a run that asked for no screenshots would end after its first frame,
        // as 0 >= 0 holds for an empty list.
        if (hasShots && nextShot >= options.screenshots.size()) break;
        if (options.frames && frame >= *options.frames) break;
        if (world.IsQuitRequested()) break;
        // Without a display that waits for vertical blank, keep to about 60 frames a second
        // rather than spinning.
        if (!options.IsStats && endWall - frameWall < FixedStep / 2)
            SDL_Delay(static_cast<Uint32>((FixedStep - (endWall - frameWall)) * 1000.0));
    }
    const double stoppedAt = options.IsEmpty ? clock : world.GetTime().GameTime();
    // The status checks keep an earlier failure's code, and they also mean that screenshots not
    // taken are reported in place of presses not made.
    if (status == 0 && !ReportUntakenScreenshots(stoppedAt)) status = 1;
    // A scripted step the game never reached is not a step that passed.
    if (status == 0 && !ReportUnmadePresses(stoppedAt)) status = 1;
    // Printed before Shutdown because the line reads the drawable size, vsync state and GL version
    // from the open window.
    if (options.IsStats) PrintStats();
    platform.Shutdown();
    return status;
}

} // namespace Sortwell::App
