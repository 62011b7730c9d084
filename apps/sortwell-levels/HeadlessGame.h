#pragma once
#include <memory>
#include <string>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "game/level/LevelData.h"

namespace Sortwell::Levels {

// The game scene on a level, without a window, as the scenario runner plays it: a fresh store
// with only the level counter set (so the first launch goes straight into the game), the
// runner's seed and frame length. One at a time per process: it owns the game's process-wide
// state while it lives.
class HeadlessGame {
public:
    static constexpr float FrameSeconds = 1.0f / 60.0f;
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 1920;
    static constexpr const char* CloseTutorialButton = "CloseTutorialButton";

    HeadlessGame(std::shared_ptr<const LevelsDatabase> levels, int levelIndex, int width = DefaultWidth,
                 int height = DefaultHeight);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Engine::World& World() { return world; }
    void Step();
    // Game time at the end of the frame the next Step makes: what the runner compares a press's
    // time against.
    double NextFrameTime() const;
    bool IsOver() const;

    // Steps until nothing on the board has moved for `seconds` (or the level ended); false if
    // that does not happen within half a minute.
    bool WaitForRest(double seconds);
    // Where a finger presses the tutorial's close button once it is up (waiting a second for it
    // at most), as the runner aims `--click`; none when no finger could.
    std::optional<glm::vec2> TutorialCloseButton(std::string& why);
    // Where a finger presses belt `belt`'s arrow, as the runner aims `--tap S:belt=I`; none when
    // it is off the screen, covered by a control, or not there.
    std::optional<glm::vec2> BeltArrow(int belt, std::string& why);
    // A press and release there in the next frame, which it steps.
    void Press(glm::vec2 pixel);

private:
    Engine::World world;
};

} // namespace Sortwell::Levels
