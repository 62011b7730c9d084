#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace Sortwell::App {

// What one run of the game is asked to do, read from its command line.
class GameOptions {
public:
    struct Screenshot {
        std::string path;
        double after = 0; // game seconds
    };
    // A synthetic press, for tests: pushed into SDL's own event queue so it takes the same road
    // as a real click.
    struct Press {
        enum class Kind { Pixel, Belt, UiElement };
        double time = 0;
        Kind kind = Kind::Pixel;
        int belt = -1;          // Belt: index into the game manager's belts
        glm::vec2 pixel{0.0f};  // Pixel: drawable pixels from the bottom-left, like the pointer
        std::string objectName; // UiElement: the element's name, or Parent/Name
        std::string argument;   // as written
    };
    // A synthetic key press, through SDL's queue like the presses.
    struct KeyPress {
        double time = 0;
        Engine::Key key = Engine::Key::None;
        std::string argument; // as written
    };

    std::optional<std::string> levelsPath;
    std::optional<std::string> prefsPath;
    int width = 540;
    int height = 960;
    // In the order they are due.
    std::vector<Screenshot> screenshots;
    std::optional<int> frames;
    bool isStats = false;
    bool isEmpty = false;
    // --press and --click, in the order they are due.
    std::vector<Press> presses;
    std::vector<KeyPress> keys;
    // The scene to play: one of SceneNames(). The game scene comes in behind the loading screen.
    std::string scene;
    bool isHelp = false;

    // Reads the arguments after the program name. False with a one-line reason on bad input.
    static bool Parse(const std::vector<std::string>& args, GameOptions& out, std::string& error);
    static std::string Usage();
    // The scenes --scene takes, the default first.
    static std::vector<std::string> SceneNames();
};

} // namespace Sortwell::App
