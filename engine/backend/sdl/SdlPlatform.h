#pragma once
#include <future>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "engine/backend/sdl/SdlEventPump.h"
#include "engine/backend/sdl/SdlWindow.h"

namespace Engine {
class World;
}

namespace Engine::Backend {

class SdlAudioDevice;

// The desktop platform: SDL's window and GL context, the event pump, and the devices the
// engine leaves to a back end (the saved-values file, the sound output, controller rumble),
// installed into one world.
class SdlPlatform {
public:
    struct Options {
        std::string title = "Sortwell";
        int width = 540;
        int height = 960;
        bool IsVsync = true;
        // Multisampling smooths edges, but on a software rasteriser it multiplies the cost of
        // every pixel (about three times the frame time at 540x960), so it is off by default.
        int samples = 0;
        // The saved-values file; unset: "prefs.sqlite" in the user's data folder for the game.
        std::optional<std::string> prefsPath;
    };

    explicit SdlPlatform(World& world);
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Opens the window and installs the store and haptics into the world. False, with a
    // message for the player, when there is no display or no usable GL context.
    bool Open(const Options& options, std::string& error);
    // Starts opening the sound output on a thread of its own; PumpEvents installs it (or
    // settles for silence, with one log line) once it is open. Finding out that there is no
    // sound card takes a tenth of a second and more, which no frame should wait for; voices
    // started before the device is in are silent.
    void InstallAudio();

    // Delivers every pending event. A quit request (window closed, Ctrl+C) runs the world's
    // quit callbacks and flushes the saved values; IsQuitRequested tells the loop to stop.
    void PumpEvents();
    bool IsQuitRequested() const;
    void Present() { window.Swap(); }

    // Runs the quit callbacks if nobody asked to quit yet, flushes the saved values and hands
    // the devices back before SDL goes away. Called by the destructor too; safe to repeat.
    void Shutdown();

    SdlWindow& Window() { return window; }
    const SdlWindow& Window() const { return window; }
    SdlEventPump& Pump() { return pump; }
    glm::ivec2 DrawableSize() const { return window.DrawableSize(); }
    // Where the saved values live unless a path is given; empty when the system has no
    // writable data folder.
    static std::string DefaultPrefsPath();

private:
    void InstallStore(const Options& options);
    void UpdateSizes();
    void OnControllerAdded(int deviceIndex);
    void OnControllerRemoved(SDL_JoystickID instance);
    // Installs the sound output once its opening has finished; with isWaiting, waits for it.
    void FinishAudio(bool isWaiting);

    World& world;
    SdlWindow window;
    SdlEventPump pump;
    bool IsVideoStarted = false;
    bool IsControllerStarted = false;
    bool IsShutDown = false;
    bool IsAudioTried = false;
    struct OpenedAudio {
        std::unique_ptr<SdlAudioDevice> device;
        std::string error;
    };
    std::future<OpenedAudio> openingAudio;
    SDL_GameController* controller = nullptr;
};

} // namespace Engine::Backend
