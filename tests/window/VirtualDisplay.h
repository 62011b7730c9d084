#pragma once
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

private:
    pid_t pid = -1;
    std::string name;
    std::string problem;
};
