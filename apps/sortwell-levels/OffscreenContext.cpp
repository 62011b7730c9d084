/*
 * Builds a current GL ES 3 context through EGL and attaches a colour and a depth-stencil
 * renderbuffer to a framebuffer that stays bound for drawing. Open tries OpenOn on the surfaceless
 * display first, then on the default one, and only then checks size limits and allocates. OpenOn
 * stores each handle in the members as soon as it exists, so after a failure at any step the
 * destructor, or the retry in Open, knows what to release.
 */
#include "OffscreenContext.h"

#include <algorithm>
#include <string>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

namespace Sortwell::Levels {

namespace {

// Must run straight after the failing call, since eglGetError reports only the most recent EGL
// call and resets the code. A bad match in eglCreateContext reads "eglCreateContext failed (EGL
// error 0x3009)".
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

} // namespace

OffscreenContext::~OffscreenContext() {
    if (!display) return;
    if (context) {
        // GL names can only be deleted while their context is current, so this comes before the
        // context is released. A name is still 0 if Open stopped before generating it.
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (colour) glDeleteRenderbuffers(1, &colour);
        if (depth) glDeleteRenderbuffers(1, &depth);
        // EGL puts off destroying a context that is still current, so it is unbound first.
        eglMakeCurrent(static_cast<EGLDisplay>(display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(static_cast<EGLDisplay>(display), static_cast<EGLContext>(context));
    }
    eglTerminate(static_cast<EGLDisplay>(display));
}

bool OffscreenContext::OpenOn(void* candidate, std::string& error) {
    EGLDisplay egl = static_cast<EGLDisplay>(candidate);
    if (egl == EGL_NO_DISPLAY || !eglInitialize(egl, nullptr, nullptr)) {
        error = EglError("eglInitialize");
        return false;
    }
    // Kept before the remaining steps, so a later failure still leaves a display to terminate.
    display = egl;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = EglError("eglBindAPI");
        return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count is tested too; in that case
    // the message carries EGL's success code, 0x3000.
    if (!eglChooseConfig(egl, configAttributes, &config, 1, &configs) || configs == 0) {
        error = EglError("eglChooseConfig (an ES 3 configuration)");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext made = eglCreateContext(egl, config, EGL_NO_CONTEXT, contextAttributes);
    if (made == EGL_NO_CONTEXT) {
        error = EglError("eglCreateContext");
        return false;
    }
    context = made;
    // No surface is bound, so there is no default framebuffer to draw to; the one made in Open
    // takes its place.
    if (!eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, made)) {
        error = EglError("eglMakeCurrent without a surface");
        return false;
    }
    return true;
}

bool OffscreenContext::Open(int width, int height, std::string& error) {
    std::string surfacelessError;
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    bool isOpen = false;
    if (getPlatformDisplay) {
        isOpen = OpenOn(getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr), surfacelessError);
        if (isOpen) platformName = "surfaceless";
    } else {
        surfacelessError = "no eglGetPlatformDisplayEXT";
    }
    if (!isOpen) {
        // The first attempt may have initialised its display before failing. Terminating it ends
        // its context as well, so both handles are cleared before OpenOn fills them again.
        if (display) eglTerminate(static_cast<EGLDisplay>(display));
        display = nullptr;
        context = nullptr;
        std::string defaultError;
        if (!OpenOn(eglGetDisplay(EGL_DEFAULT_DISPLAY), defaultError)) {
            error = "no GL context: surfaceless EGL: " + surfacelessError + "; default display: " + defaultError;
            return false;
        }
        platformName = "default";
    }

    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // Both limits apply to each side: with renderbuffers up to 16384 and a viewport up to 8192
    // wide, the widest picture is 8192.
    const GLint widest = std::min<GLint>(largest, viewport[0]);
    const GLint tallest = std::min<GLint>(largest, viewport[1]);
    if (width > widest || height > tallest) {
        error = "this GL driver draws at most " + std::to_string(widest) + "x" + std::to_string(tallest) +
                " pixels off screen, less than " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // Drains errors left by earlier calls, so that the out-of-memory check below reports on these
    // allocations.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // Depth and stencil share one packed renderbuffer, so a single attachment serves both.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glGetError() == GL_OUT_OF_MEMORY) {
        error = "no memory for a " + std::to_string(width) + "x" + std::to_string(height) + " off-screen picture";
        return false;
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the off-screen framebuffer is not complete";
        return false;
    }
    return true;
}

} // namespace Sortwell::Levels
