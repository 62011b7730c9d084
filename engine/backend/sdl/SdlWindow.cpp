/*
 * Opens an SDL window and its GL ES 3.0 context as a pair, so that a failed try leaves neither
 * behind. Open first closes what an earlier call left, then makes the new context current before
 * it asks for the version string or sets the swap interval, because both act on the current
 * context. Without a window the size queries give 0x0 and Swap does nothing.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <GLES3/gl3.h>

namespace Engine::Backend {

SdlWindow::~SdlWindow() { Close(); }

// SDL picks the framebuffer format from the attributes when the window is created, so they are set
// first; the reset keeps those of an earlier try from carrying over.
bool SdlWindow::CreateWithContext(const std::string& title, int width, int height, int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return false;
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

bool SdlWindow::Open(const std::string& title, int width, int height, bool wantVsync, int samples,
                     std::string& error) {
    Close();
    // A driver that cannot multisample still gets a plain framebuffer.
    if (!(samples > 0 && CreateWithContext(title, width, height, samples)) &&
        !CreateWithContext(title, width, height, 0)) {
        error = std::string("no OpenGL ES 3.0 window: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    glVersion = version ? version : "unknown";
    _isVsync = false;
    // An interval of -1 asks for adaptive sync, where a late frame is shown at once; a driver that
    // refuses it is asked for plain vsync.
    if (wantVsync) _isVsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else SDL_GL_SetSwapInterval(0);
    return true;
}

void SdlWindow::Close() {
    // The context goes before its window, and nulling both lets the destructor repeat the call.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
}

glm::ivec2 SdlWindow::WindowSize() const {
    glm::ivec2 size{0};
    if (window) SDL_GetWindowSize(window, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size{0};
    if (window) SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

void SdlWindow::Swap() {
    if (window) SDL_GL_SwapWindow(window);
}

} // namespace Engine::Backend
