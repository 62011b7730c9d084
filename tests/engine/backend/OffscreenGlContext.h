#pragma once
#include <cstdlib>
#include <string>

#include <GLES3/gl3.h>
#include <SDL.h>

namespace BackendTest {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool IsSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool IsSanitized = true;
#else
inline constexpr bool IsSanitized = false;
#endif
#else
inline constexpr bool IsSanitized = false;
#endif

// A hidden window's GL ES 3 context drawing into an offscreen target of a known size, so the
// pixels read back do not depend on the window being shown. The video subsystem is taken and
// given back by reference count, so several of these may live at once.
class OffscreenGlContext {
public:
    OffscreenGlContext(int width, int height, bool withDepth, const char* title) {
        // The system's GL driver and its helpers leave allocations behind at exit that the
        // leak checker would count against us.
        if (IsSanitized) {
            problem = "sanitizer build; the GL driver is not built for it";
            return;
        }
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            problem = "no display";
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            problem = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        HasVideo = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) {
            problem = std::string("SDL_CreateWindow: ") + SDL_GetError();
            return;
        }
        context = SDL_GL_CreateContext(window);
        if (!context) {
            problem = std::string("SDL_GL_CreateContext: ") + SDL_GetError();
            return;
        }
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(withDepth ? 2 : 1, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        if (withDepth) {
            glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            problem = "offscreen target incomplete";
            return;
        }
        _isReady = true;
    }
    ~OffscreenGlContext() {
        if (context) {
            SDL_GL_MakeCurrent(window, context);
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteRenderbuffers(2, renderbuffers);
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        if (HasVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    bool IsReady() const { return _isReady; }
    const std::string& Problem() const { return problem; }
    // Another suite may have made its own context current meanwhile.
    void MakeCurrent() const {
        SDL_GL_MakeCurrent(window, context);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
    bool HasVideo = false;
    bool _isReady = false;
    std::string problem;
};

} // namespace BackendTest
