#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "game/level/LevelData.h"

namespace Sortwell::Levels {

// A picture of a level's starting board, drawn by the game's own renderers into an off-screen
// framebuffer: the scene comes up headless as in play, the tutorial hint (on the levels that
// have one) is closed, and the frame is drawn once the camera has settled.
class LevelRender {
public:
    // Long enough for the camera's fit to the screen.
    static constexpr double SettleSeconds = 1.5;

    // False with the reason when no GL context could be had or the file could not be written.
    static bool Render(std::shared_ptr<const LevelsDatabase> levels, int levelIndex, int width, int height,
                       const std::filesystem::path& out, std::string& error);
};

} // namespace Sortwell::Levels
