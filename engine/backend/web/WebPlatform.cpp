/*
 * Runs the game in a browser page: it makes a WebGL 2 context on the canvas, installs saved
 * values, haptics and sound into the world, and calls the game's frame function from the browser's
 * animation loop. Open comes first, because it sets the options and context the rest relies on;
 * page events then arrive through static callbacks that carry the object as user data. A hidden
 * page and a lost context are separate flags, and either one stops the frames and pauses the
 * sound.
 */
#include "engine/backend/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/gl/GlName.h"
#include "engine/backend/web/WebAudioDevice.h"
#include "engine/backend/web/WebHaptics.h"
#include "engine/backend/web/WebStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/store/StoreService.h"

namespace Engine::Backend {

namespace {

// The step, in seconds, for a frame that has no earlier frame to measure from.
constexpr double NominalFrame = 1.0 / 60.0;

// A restored context has lost the extensions enabled on it; the GL layer enables them once per
// context, so it is told to do so again.
EM_JS(void, SortwellEnableExtensionsAgain, (int handle), {
    const context = GL.contexts[handle];
    if (context) {
        context.initExtensionsDone = false;
        GL.initExtensions(context);
    }
});

} // namespace

WebPlatform::WebPlatform(World& world) : world(world), input(world) {}

// Callbacks are unhooked first, so that no page event reaches a half-destroyed object; the context
// goes last.
WebPlatform::~WebPlatform() {
    input.Detach();
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_orientationchange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextlost_callback(options.canvas.c_str(), nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(options.canvas.c_str(), nullptr, EM_FALSE, nullptr);
    world.Service<StoreService>().Store().Flush();
    world.Service<AudioSystem>().SetDevice(nullptr);
    if (context) emscripten_webgl_destroy_context(context);
}

bool WebPlatform::Open(const Options& newOptions, std::string& error) {
    options = newOptions;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // WebGL 2 is the browser's counterpart of OpenGL ES 3.0, which the desktop window asks for.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // An opaque canvas: the page behind never shows through, and the compositor skips a blend.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    // As on the desktop: multisampling multiplies the cost of every pixel on a weak GPU.
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    context = emscripten_webgl_create_context(options.canvas.c_str(), &attributes);
    // Failure comes back as zero or a negative code; storing 0 keeps the destructor from
    // destroying a context that was never made.
    if (context <= 0) {
        error = "this browser cannot draw the game: it has no WebGL 2";
        context = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_webglcontextlost_callback(options.canvas.c_str(), this, EM_FALSE, &WebPlatform::OnContextLost);
    emscripten_set_webglcontextrestored_callback(options.canvas.c_str(), this, EM_FALSE, &WebPlatform::OnContextRestored);

    input.Attach(options.canvas);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, &WebPlatform::OnResize);
    emscripten_set_orientationchange_callback(this, EM_FALSE, &WebPlatform::OnOrientation);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &WebPlatform::OnVisibility);
    // Resize events report only later changes, so the first sizes are set here.
    UpdateSizes();
    EmscriptenVisibilityChangeEvent visibility;
    // A page opened in a background tab sends no visibility change until it is shown, so the
    // starting state has to be asked for.
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) _isHidden = visibility.hidden;

    world.Service<StoreService>().SetStore(std::make_unique<WebStore>(options.storeItem));
    auto haptics = std::make_unique<WebHaptics>();
    // The light impact's tuning lives in the service being replaced, so it is copied over before
    // SetService.
    HapticsService& current = world.Service<Haptics>().Service();
    haptics->SetLightImpactAmplitude(current.LightImpactAmplitude());
    haptics->SetLightImpactDuration(current.LightImpactDuration());
    const bool canVibrate = haptics->CanVibrate();
    world.Service<Haptics>().SetService(std::move(haptics));
    Log::Info("browser: " + std::to_string(drawableSize.x) + "x" + std::to_string(drawableSize.y) +
              " pixels at " + std::to_string(pixelRatio) + " per CSS pixel, WebGL 2" +
              (canVibrate ? ", vibration" : ", no vibration"));
    return true;
}

void WebPlatform::InstallAudio() {
    if (IsAudioTried) return;
    // Set before the attempt, so a failed opening is not tried or logged again.
    IsAudioTried = true;
    std::string error;
    if (auto device = WebAudioDevice::Open(error)) {
        Log::Info("audio: " + std::to_string(device->OutputRate()) + " Hz, 2 channels through Web Audio");
        // The raw pointer is taken before the device is handed to the audio system; it serves only
        // to pause and resume.
        audio = device.get();
        // A pause that came before the device existed had nothing to act on, so it is applied now.
        if (_isHidden || _isContextLost) audio->SetPaused(true);
        world.Service<AudioSystem>().SetDevice(std::move(device));
        return;
    }
    Log::Info("audio: no sound device (" + error + "), playing silently");
}

void WebPlatform::Run(std::function<bool(double)> newFrame) {
    frame = std::move(newFrame);
    // A negative time means there is no previous frame.
    previousTime = -1.0;
    emscripten_request_animation_frame_loop(&WebPlatform::OnAnimationFrame, this);
}

void WebPlatform::SetContextHandlers(std::function<void()> lost, std::function<void()> restored) {
    contextLost = std::move(lost);
    contextRestored = std::move(restored);
}

EM_BOOL WebPlatform::OnAnimationFrame(double time, void* userData) {
    auto& self = *static_cast<WebPlatform*>(userData);
    if (self._isHidden || self._isContextLost) {
        // Some browsers still send a frame or two after hiding; they do not count. Nor do the
        // frames without a context to draw in.
        self.previousTime = -1.0;
        // The loop keeps running idle, so frames start again by themselves once the page is
        // visible and the context is back.
        return EM_TRUE;
    }
    // Times are in milliseconds: 1000 followed by 1020 gives a step of 0.02 s. The clamp rules out
    // negative steps and keeps a long stall from passing options.longestStep.
    const double step = self.previousTime < 0.0 ? NominalFrame
                                                : std::clamp((time - self.previousTime) / 1000.0, 0.0, self.options.longestStep);
    self.previousTime = time;
    if (self.frame && !self.frame(step)) {
        // False from the frame function ends the loop, and dropping the function releases whatever
        // it captured.
        self.frame = nullptr;
        return EM_FALSE;
    }
    return EM_TRUE;
}

void WebPlatform::UpdateSizes() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(options.canvas.c_str(), &cssWidth, &cssHeight);
    pixelRatio = std::max(0.25, emscripten_get_device_pixel_ratio());
    // CSS pixels become device pixels, rounded and at least 1: a width of 411.5 at ratio 2.5 is
    // 1028.75, so 1029.
    const glm::ivec2 size(std::max(1, static_cast<int>(std::lround(cssWidth * pixelRatio))),
                          std::max(1, static_cast<int>(std::lround(cssHeight * pixelRatio))));
    // Setting a canvas's size clears it even when the size is unchanged, so it is done only on a
    // real change.
    if (size != drawableSize) {
        emscripten_set_canvas_element_size(options.canvas.c_str(), size.x, size.y);
        drawableSize = size;
    }
    // Passed on every time, since zooming can change the CSS size while the drawable size stays
    // the same.
    input.SetSizes({static_cast<float>(std::max(1.0, cssWidth)), static_cast<float>(std::max(1.0, cssHeight))}, drawableSize);
    world.SetScreenSize(drawableSize.x, drawableSize.y);
}

void WebPlatform::SetHidden(bool hidden) {
    // Repeated reports of one state are dropped, so each hiding is counted and flushed once.
    if (hidden == _isHidden) return;
    _isHidden = hidden;
    if (hidden) {
        ++hiddenCount;
        // A phone may end a hidden page's process without another word.
        world.Service<StoreService>().Store().Flush();
    }
    UpdatePause();
}

void WebPlatform::UpdatePause() {
    // Forgetting the last frame's time keeps the length of the pause out of the next step, which
    // becomes NominalFrame.
    previousTime = -1.0;
    // Both flags are tested together, so a context restored while the page is still hidden does
    // not start the sound.
    if (audio) audio->SetPaused(_isHidden || _isContextLost);
}

EM_BOOL WebPlatform::OnResize(int, const EmscriptenUiEvent*, void* userData) {
    static_cast<WebPlatform*>(userData)->UpdateSizes();
    return EM_FALSE;
}

EM_BOOL WebPlatform::OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* userData) {
    static_cast<WebPlatform*>(userData)->UpdateSizes();
    return EM_FALSE;
}

EM_BOOL WebPlatform::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* userData) {
    static_cast<WebPlatform*>(userData)->SetHidden(event->hidden);
    return EM_FALSE;
}

EM_BOOL WebPlatform::OnContextLost(int, const void*, void* userData) {
    auto& self = *static_cast<WebPlatform*>(userData);
    Log::Info("browser: the GPU took the drawing context back; the game waits until it is restored");
    if (!self._isContextLost) {
        self._isContextLost = true;
        // The loss is marked before the game's handler runs, so any GL names it lets go of are
        // released with the loss already known.
        GlName::SetContextLost(true);
        if (self.contextLost) self.contextLost();
        self.UpdatePause();
    }
    // Without this the browser never gives the context back.
    return EM_TRUE;
}

EM_BOOL WebPlatform::OnContextRestored(int, const void*, void* userData) {
    auto& self = *static_cast<WebPlatform*>(userData);
    if (!self._isContextLost) return EM_FALSE;
    // The order matters: the context is made current, its extensions are enabled and the lost
    // flags cleared before the game's handler runs, because that handler needs a working context
    // to make its GL objects again.
    emscripten_webgl_make_context_current(self.context);
    SortwellEnableExtensionsAgain(self.context);
    GlName::SetContextLost(false);
    self._isContextLost = false;
    ++self.contextRestores;
    if (self.contextRestored) self.contextRestored();
    self.UpdatePause();
    Log::Info("browser: the drawing context is back; everything drawn is made again");
    return EM_FALSE;
}

} // namespace Engine::Backend
