#pragma once
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

namespace Engine::Backend {

// The game window with its OpenGL ES 3.0 context. Needs SDL's video subsystem started.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens a resizable, high-DPI aware window of `width` x `height` window units and makes
    // its context current, multisampled with `samples` where the driver can. False, with the
    // reason, when no ES 3.0 context can be had.
    bool Open(const std::string& title, int width, int height, bool isVsync, int samples, std::string& error);
    void Close();

    glm::ivec2 WindowSize() const;
    // The size of the framebuffer in pixels: what drawing, the pointer and the screen size use.
    glm::ivec2 DrawableSize() const;
    bool IsVsync() const { return _isVsync; }
    // The GL version line, for the start-up log.
    const std::string& GlVersion() const { return glVersion; }
    void Swap();
    SDL_Window* Handle() const { return window; }

private:
    bool CreateWithContext(const std::string& title, int width, int height, int samples);

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool _isVsync = false;
    std::string glVersion;
};

} // namespace Engine::Backend
