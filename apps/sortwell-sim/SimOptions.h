#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/shared/CommandLine.h"
#include "apps/shared/ScheduledKey.h"
#include "apps/shared/ScheduledPress.h"

namespace Sortwell::Sim {

// What one run of the scenario runner is asked to do, read from its command line.
class SimOptions {
public:
    using ScheduledPress = Apps::ScheduledPress;
    using ScheduledKey = Apps::ScheduledKey;

    std::optional<std::filesystem::path> levelsPath; // unset: the shipped levels
    std::optional<std::string> prefsPath;            // unset: a fresh store in memory
    std::vector<std::pair<std::string, int>> presets; // --set, in order
    std::uint32_t seed = 0;
    // The phone's screen in pixels; the reference screen unless --screen says otherwise.
    int screenWidth = 1080;
    int screenHeight = 1920;
    // In the order they are due; presses due at the same moment keep their command-line order.
    std::vector<ScheduledPress> presses;
    // In the order they are due, like the presses.
    std::vector<ScheduledKey> keys;
    // The scene the run opens: one of SceneNames().
    std::string scene;
    double until = 30.0;
    bool IsAutoplay = false;

    // Reads the arguments after the program name; on Refused, error holds the one-line reason.
    static Apps::CommandLine::Outcome Parse(const std::vector<std::string>& args, SimOptions& out, std::string& error);
    static std::string Usage();
    // The scenes a run can open, the default first.
    static std::vector<std::string> SceneNames();

private:
    static void Declare(Apps::CommandLine& line, SimOptions& into);
};

} // namespace Sortwell::Sim
