#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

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
        double time = 0;
        bool isBelt = false;
        int belt = -1;          // isBelt: index into the game manager's belts
        glm::vec2 pixel{0.0f};  // otherwise: drawable pixels from the bottom-left, like the pointer
        std::string argument;   // as written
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
    std::vector<Press> presses;
    bool isHelp = false;

    // Reads the arguments after the program name. False with a one-line reason on bad input.
    static bool Parse(const std::vector<std::string>& args, GameOptions& out, std::string& error);
    static std::string Usage();
};

} // namespace Sortwell::App
