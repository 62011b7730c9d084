#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/level/LevelData.h"

namespace Sortwell::Levels {

// How a level sits on the screens it must fit (3:4, 9:16, 9:21 and a square window), measured
// in the running game scene: every piece of the board on screen and clear of the heads-up
// display, every press area a fingertip wide, and a press on each free belt's arrow reaching
// that belt.
class BoardFit {
public:
    struct Screen {
        const char* name;
        int width;
        int height;
    };
    static const std::vector<Screen>& Screens();
    // Smallest side of a press area, in reference units (pixels of the 1080 x 1920 screen).
    static constexpr float MinPressArea = 96.0f;
    // How far, in reference units, a covering belt must be drawn over the belt it covers for
    // the player to see which lies on which.
    static constexpr float MinDrawnCover = 16.0f;

    // One message per fault, each naming the screen; empty when the level fits everywhere.
    static std::vector<std::string> Check(std::shared_ptr<const LevelsDatabase> levels, int levelIndex);
};

} // namespace Sortwell::Levels
