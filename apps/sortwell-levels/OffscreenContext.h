#pragma once
#include <string>

namespace Sortwell::Levels {

// A GL ES 3 context with a framebuffer of its own and no window. Mesa's surfaceless EGL
// platform needs no display server at all; failing that, EGL's default display (an X server
// named by DISPLAY, such as Xvfb) serves the same way.
class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes the context current with a width x height colour and depth framebuffer bound.
    bool Open(int width, int height, std::string& error);
    // Which EGL platform served: "surfaceless" or "default".
    const std::string& PlatformName() const { return platformName; }

private:
    bool OpenOn(void* display, std::string& error);

    void* display = nullptr;  // EGLDisplay
    void* context = nullptr;  // EGLContext
    unsigned framebuffer = 0;
    unsigned colour = 0;
    unsigned depth = 0;
    std::string platformName;
};

} // namespace Sortwell::Levels
