#pragma once
#include <map>
#include <optional>
#include <string>

#include <sys/types.h>

// A private X server (Xvfb) for one test: it picks a free display number itself, so tests
// running side by side never collide.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool IsRunning() const { return !name.empty(); }
    // ":N", for DISPLAY.
    const std::string& Name() const { return name; }
    const std::string& Problem() const { return problem; }
    // The environment changes that put a program on this display and nowhere else (for
    // GameProcess::Run): DISPLAY set, no Wayland session, SDL free to pick its X11 driver.
    std::map<std::string, std::optional<std::string>> Environment() const {
        return {{"DISPLAY", name}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    }

private:
    pid_t pid = -1;
    std::string name;
    std::string problem;
};
