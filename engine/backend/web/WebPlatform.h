#pragma once
#include <functional>
#include <string>

#include <emscripten/html5.h>
#include <glm/vec2.hpp>

#include "engine/backend/web/WebInput.h"

namespace Engine {
class World;
}

namespace Engine::Backend {

class WebAudioDevice;

// The browser platform: a WebGL 2 context on the page's canvas (the GL ES 3.0 renderers draw
// into it unchanged), the canvas kept at its CSS size times the device pixel ratio, touches,
// mouse and keys through WebInput, and the devices the engine leaves to a back end (saved values
// in local storage, Web Audio, the vibrate call), installed into one world.
//
// The loop runs on the browser's animation frames. While the page is hidden the browser sends
// none; the platform also stops the sound and flushes the saved values then, and the first frame
// after the page shows again steps by one nominal frame, so game time stands still meanwhile.
//
// The browser may take the WebGL context back (a GPU process restarting, a phone short of
// memory) and give it back later. Until it does, the page is treated as hidden: no frames, game
// time held, sound stopped. The owner of the GL objects lets go of them when the context is lost
// (GlName::IsContextLost says so meanwhile: they are gone, not deleted) and makes them afresh
// once it is restored.
class WebPlatform {
public:
    struct Options {
        std::string canvas = "#canvas";
        // The longest step a frame may take: a stalled frame (a scene build, a busy phone)
        // must not fling the game forward.
        double longestStep = 0.1;
        // The local storage item that holds the saved values.
        std::string storeItem = "sortwell:values";
    };

    explicit WebPlatform(World& world);
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Makes the GL context and installs input, the store and haptics. False, with a message for
    // the player, when the browser has no WebGL 2.
    bool Open(const Options& options, std::string& error);
    // Installs the sound output (or settles for silence, with one log line).
    void InstallAudio();

    // Calls frame(step seconds) on every animation frame while the page shows, until it
    // returns false. Returns at once; the browser drives the loop.
    void Run(std::function<bool(double)> frame);
    // Called when the context is lost (drop every GL object) and when it is back and current
    // again (make them afresh; the frames resume after).
    void SetContextHandlers(std::function<void()> lost, std::function<void()> restored);

    glm::ivec2 DrawableSize() const { return drawableSize; }
    double DevicePixelRatio() const { return pixelRatio; }
    bool IsHidden() const { return _isHidden; }
    // How often the page has been hidden so far.
    int HiddenCount() const { return hiddenCount; }
    bool IsContextLost() const { return _isContextLost; }
    // How often the context has come back after being lost.
    int ContextRestoreCount() const { return contextRestores; }

private:
    static EM_BOOL OnAnimationFrame(double time, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* self);
    static EM_BOOL OnOrientation(int type, const EmscriptenOrientationChangeEvent* event, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static EM_BOOL OnContextLost(int type, const void* reserved, void* self);
    static EM_BOOL OnContextRestored(int type, const void* reserved, void* self);
    void UpdateSizes();
    void SetHidden(bool hidden);
    // Sound and the frame clock stop while the page is hidden or has no context.
    void UpdatePause();

    World& world;
    Options options;
    WebInput input;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    WebAudioDevice* audio = nullptr;
    std::function<bool(double)> frame;
    std::function<void()> contextLost;
    std::function<void()> contextRestored;
    glm::ivec2 drawableSize{0};
    double pixelRatio = 1.0;
    double previousTime = -1.0;
    bool _isHidden = false;
    int hiddenCount = 0;
    bool _isContextLost = false;
    int contextRestores = 0;
    bool IsAudioTried = false;
};

} // namespace Engine::Backend
