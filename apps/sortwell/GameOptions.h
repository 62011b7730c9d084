#pragma once
#include <optional>
#include <string>
#include <vector>

#include "apps/shared/CommandLine.h"
#include "apps/shared/ScheduledKey.h"
#include "apps/shared/ScheduledPress.h"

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
    using Press = Apps::ScheduledPress;
    // A synthetic key press, through SDL's queue like the presses.
    using KeyPress = Apps::ScheduledKey;

    std::optional<std::string> levelsPath;
    std::optional<std::string> prefsPath;
    int width = 540;
    int height = 960;
    // In the order they are due.
    std::vector<Screenshot> screenshots;
    std::optional<int> frames;
    bool IsStats = false;
    bool IsEmpty = false;
    // --tap and --click, in the order they are due.
    std::vector<Press> presses;
    std::vector<KeyPress> keys;
    // The scene to play: one of SceneNames(). The game scene comes in behind the loading screen.
    std::string scene;

    // Reads the arguments after the program name; on Refused, error holds the one-line reason.
    static Apps::CommandLine::Outcome Parse(const std::vector<std::string>& args, GameOptions& out, std::string& error);
    static std::string Usage();
    // The scenes --scene takes, the default first.
    static std::vector<std::string> SceneNames();
    // The game time a run of this many fixed frames ends at.
    static double EndOfFrames(int frames);

private:
    // hasOpenShot: a --screenshot still waits for its --after.
    static void Declare(Apps::CommandLine& line, GameOptions& into, bool& hasOpenShot);
    // What no single option can tell: options that only go together, and moments past the end.
    static std::string CheckTogether(const GameOptions& options);
};

} // namespace Sortwell::App
