#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace Sortwell::Sim {

// What one run of the scenario runner is asked to do, read from its command line.
class SimOptions {
public:
    // A press scheduled at a moment of game time.
    struct ScheduledPress {
        enum class Kind { BeltArrow, Pixel, UiElement };
        double time = 0.0;
        Kind kind = Kind::Pixel;
        int belt = -1;              // BeltArrow: index into the game manager's belts
        glm::vec2 pixel{0.0f};      // Pixel: screen point, origin bottom-left
        std::string objectName;     // UiElement: name of the UI object to press
        std::string argument;       // the argument as written, for traces and messages
    };

    // A keyboard key pressed at a moment of game time.
    struct ScheduledKey {
        double time = 0.0;
        Engine::Key key = Engine::Key::None;
        std::string argument; // as written
    };

    static constexpr int ScreenWidth = 1080;
    static constexpr int ScreenHeight = 1920;

    std::optional<std::filesystem::path> levelsPath; // unset: the shipped levels
    std::optional<std::string> prefsPath;            // unset: a fresh store in memory
    std::vector<std::pair<std::string, int>> presets; // --set, in order
    std::uint32_t seed = 0;
    // In the order they are due; presses due at the same moment keep their command-line order.
    std::vector<ScheduledPress> presses;
    // In the order they are due, like the presses.
    std::vector<ScheduledKey> keys;
    // The scene the run opens: one of SceneNames().
    std::string scene;
    double until = 30.0;
    bool isAutoplay = false;
    bool isHelp = false;

    // Reads the arguments after the program name. False with a one-line reason on bad input.
    static bool Parse(const std::vector<std::string>& args, SimOptions& out, std::string& error);
    static std::string Usage();
    // The scenes a run can open, the default first.
    static std::vector<std::string> SceneNames();
};

} // namespace Sortwell::Sim
