#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/level/LevelData.h"

namespace Sortwell::Levels {

// Plays a line of belt presses in the real game scene, headless, the way the scenario runner
// would on a fresh store with the level counter set: the tutorial hint is closed with its
// button, and each belt's arrow is pressed once the board has come to rest. What it did is kept
// as the runner's own options, so `sortwell-sim --levels FILE --set LEVEL=N <options>` plays
// the same game.
class PlanReplay {
public:
    struct Result {
        bool IsWon = false;
        std::vector<std::string> options;  // e.g. "--click", "0.650:CloseTutorialButton", "--tap", ...
        double endSeconds = 0.0;           // game time at which the level-complete screen was up
        std::string error;                 // why the plan did not win; empty when it did
    };

    // The board must stay still this long before a press (longer than its half-second check, so
    // waiting cups have moved on and a full tray's line has slid up).
    static constexpr double SettleSeconds = 0.7;

    static Result Play(std::shared_ptr<const LevelsDatabase> levels, int levelIndex, const std::vector<int>& presses);

    // The options on one line, as a shell takes them.
    static std::string CommandLine(const std::vector<std::string>& options);
};

} // namespace Sortwell::Levels
