#include "engine/backend/sdl/SdlPlatform.h"

#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlHaptics.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/NullHaptics.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreService.h"

namespace Engine::Backend {

namespace {

// Moves the light-impact tuning (set from the saved settings at start-up) onto a new service,
// so attaching or pulling a controller keeps what the player chose.
void ReplaceHaptics(World& world, std::unique_ptr<HapticsService> next) {
    HapticsService& current = world.Service<Haptics>().Service();
    next->SetLightImpactAmplitude(current.LightImpactAmplitude());
    next->SetLightImpactDuration(current.LightImpactDuration());
    world.Service<Haptics>().SetService(std::move(next));
}

} // namespace

SdlPlatform::SdlPlatform(World& world) : world(world), pump(world) {}

SdlPlatform::~SdlPlatform() {
    Shutdown();
    window.Close();
    if (IsControllerStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (IsVideoStarted) SDL_Quit();
}

std::string SdlPlatform::DefaultPrefsPath() {
#ifndef _WIN32
    // An empty data-home variable means "not set"; taken as a folder it would put the saves
    // under the root directory.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && !*dataHome) unsetenv("XDG_DATA_HOME");
#endif
    char* folder = SDL_GetPrefPath("", "sortwell");
    if (!folder) return {};
    std::string path = std::string(folder) + "prefs.sqlite";
    SDL_free(folder);
    return path;
}

bool SdlPlatform::Open(const Options& options, std::string& error) {
    // Touches already arrive as finger events; mouse copies of them are filtered in the pump,
    // and mouse presses must not come back a second time as touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Mesa offers ES contexts most reliably through EGL, also under a plain X server.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Sharp on scaled desktops: the drawable gets the real pixels, the window keeps its units.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open the game window on (") + SDL_GetError() +
                "); run it on a desktop session, or under xvfb-run for a virtual one";
        return false;
    }
    IsVideoStarted = true;
    // With no screen at all SDL falls back to its off-screen driver; that is only wanted when
    // asked for by name (SDL_VIDEODRIVER), not as a silent stand-in for a missing display.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && driver == asked)) {
        error = "no display to open the game window on (set DISPLAY or WAYLAND_DISPLAY, or run it under "
                "xvfb-run for a virtual one)";
        return false;
    }
    if (!window.Open(options.title, options.width, options.height, options.IsVsync, options.samples, error)) return false;
    Log::Info("window: " + std::to_string(window.DrawableSize().x) + "x" + std::to_string(window.DrawableSize().y) +
              " pixels, " + window.GlVersion() + (window.IsVsync() ? ", vsync" : ", no vsync"));
    UpdateSizes();
    InstallStore(options);
    IsControllerStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return true;
}

void SdlPlatform::InstallStore(const Options& options) {
    std::string path = options.prefsPath.value_or(DefaultPrefsPath());
    auto& service = world.Service<StoreService>();
    if (path.empty()) {
        Log::Error(std::string("saved values: no data folder for the game (") + SDL_GetError() +
                   "); progress is kept for this run only");
        service.SetStore(std::make_unique<MemoryStore>());
        return;
    }
    service.SetStore(OpenSqliteStore(path));
}

void SdlPlatform::InstallAudio() {
    if (IsAudioTried) return;
    IsAudioTried = true;
    openingAudio = std::async(std::launch::async, [] {
        OpenedAudio opened;
        opened.device = SdlAudioDevice::Open(opened.error);
        return opened;
    });
}

void SdlPlatform::FinishAudio(bool isWaiting) {
    if (!openingAudio.valid()) return;
    if (!isWaiting && openingAudio.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    OpenedAudio opened = openingAudio.get();
    if (!opened.device) {
        Log::Info("audio: no sound device (" + opened.error + "), playing silently");
        return;
    }
    Log::Info("audio: " + std::to_string(opened.device->OutputRate()) + " Hz, " +
              std::to_string(opened.device->OutputChannels()) + " channels on " +
              (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "the default output"));
    world.Service<AudioSystem>().SetDevice(std::move(opened.device));
}

void SdlPlatform::UpdateSizes() {
    const glm::ivec2 drawable = window.DrawableSize();
    pump.SetSizes(window.WindowSize(), drawable);
    if (drawable.x > 0 && drawable.y > 0) world.SetScreenSize(drawable.x, drawable.y);
}

void SdlPlatform::PumpEvents() {
    FinishAudio(false);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (pump.Handle(event)) continue;
        switch (event.type) {
        case SDL_QUIT:
            if (!world.IsQuitRequested()) {
                world.Quit();
                world.Service<StoreService>().Store().Flush();
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateSizes();
            break;
        case SDL_CONTROLLERDEVICEADDED: OnControllerAdded(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: OnControllerRemoved(event.cdevice.which); break;
        default: break;
        }
    }
}

bool SdlPlatform::IsQuitRequested() const { return world.IsQuitRequested(); }

void SdlPlatform::OnControllerAdded(int deviceIndex) {
    if (controller) return;
    SDL_GameController* opened = SDL_GameControllerOpen(deviceIndex);
    if (!opened) return;
    if (!SDL_GameControllerHasRumble(opened)) {
        SDL_GameControllerClose(opened);
        return;
    }
    controller = opened;
    ReplaceHaptics(world, std::make_unique<SdlHaptics>(controller));
    Log::Info(std::string("haptics: rumble on ") + (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "a controller"));
}

void SdlPlatform::OnControllerRemoved(SDL_JoystickID instance) {
    if (!controller || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) != instance) return;
    ReplaceHaptics(world, std::make_unique<NullHaptics>());
    SDL_GameControllerClose(controller);
    controller = nullptr;
}

void SdlPlatform::Shutdown() {
    if (IsShutDown || !IsVideoStarted) return;
    IsShutDown = true;
    if (!world.IsQuitRequested()) world.Quit();
    world.Service<StoreService>().Store().Flush();
    // The sound device and the controller are SDL's; they go before SDL does.
    FinishAudio(true);
    world.Service<AudioSystem>().SetDevice(nullptr);
    if (controller) {
        ReplaceHaptics(world, std::make_unique<NullHaptics>());
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
}

} // namespace Engine::Backend
