#pragma once
#include <memory>
#include <string>
#include <vector>

#include "FrameStats.h"
#include "GameOptions.h"
#include "engine/backend/gl/GlFramePasses.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Connection.h"
#include "engine/core/World.h"

namespace Sortwell::App {

// The game in a window: the platform around one world, the drawing passes, and the loop that
// pumps events, steps the world by the real time that passed, draws and presents.
class GameApp {
public:
    // startWall: FrameStats::WallSeconds() when the process entered main.
    GameApp(GameOptions options, double startWall);
    // The process exit status: 0 done, 1 no display or a failed screenshot, 2 a test-aid press
    // that no finger could make.
    int Run();

private:
    bool LoadScenes();
    void CreateRenderers();
    void PushDuePresses(double now);
    void PushPress(const GameOptions::Press& press);
    void PushKey(const GameOptions::KeyPress& key);
    void Draw();
    // Writes the screenshots due at this game time; false if one could not be written.
    bool TakeDueScreenshots(double now);
    // Says which screenshots the run ended before; false if there were any.
    bool ReportUntakenScreenshots(double now) const;
    // One line for each press or key the game stopped before; false when there was any.
    bool ReportUnmadePresses(double now) const;
    void PrintStats() const;

    GameOptions options;
    double startWall;
    // Declared in this order so the drawing passes (GL objects) go first, then the platform
    // (window, devices), then the world they served.
    Engine::World world;
    Engine::Backend::SdlPlatform platform{world};
    Engine::Backend::GlFramePasses renderers;
    FrameStats stats;
    double firstFrameMs = 0;
    size_t nextPress = 0;
    size_t nextKey = 0;
    // Points the loading screen at the scene --scene asked for.
    Engine::Connection sceneChoice;
    size_t nextShot = 0;
    // Why the run stopped early: a test-aid press that no finger could make.
    std::string refusal;
};

} // namespace Sortwell::App
