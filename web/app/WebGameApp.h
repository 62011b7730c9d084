#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/gl/GlFramePasses.h"
#include "engine/backend/web/WebPlatform.h"
#include "engine/core/World.h"
#include "game/autoplay/BoardModel.h"

namespace Sortwell::Web {

// The game in a browser page: the web platform around one world, the same drawing passes as
// the desktop's, and a frame on every animation frame of the page. It also answers the page's
// questions about what it shows (Probe), which is how the browser tests know where the arrows
// are; answering never changes the game.
class WebGameApp {
public:
    WebGameApp();
    // Opens the platform, loads the levels and scenes and starts the loop. False, with the
    // reason shown on the page, when the game cannot run here.
    bool Start();

    // One line of JSON: game time, screen, saved level, whether the board is at rest and what
    // stands on it, the next belt a winning line of presses takes and where its arrow is on
    // screen, whether the GL context is lost (and how often it came back), frame figures.
    std::string Probe();
    // Forgets the frame figures gathered so far.
    void ResetFrameStats();

    static WebGameApp* Current() { return current; }

private:
    bool LoadScenes();
    void CreateRenderers();
    bool Frame(double step);
    void Draw();
    // The first press of a winning line for this board (or the best single press).
    std::optional<int> NextBelt(const BoardModel& board);

    static inline WebGameApp* current = nullptr;
    // Declared in this order so the drawing passes (GL objects) go first, then the platform,
    // then the world they served.
    Engine::World world;
    Engine::Backend::WebPlatform platform{world};
    Engine::Backend::GlFramePasses renderers;
    int frames = 0;
    double previousFrameStart = -1.0;
    // Milliseconds of work of each frame (step and draw) and between frame starts.
    std::vector<float> workMs;
    std::vector<float> intervalMs;
    // The line of presses last found, and the board its first press applies to.
    std::vector<int> plan;
    std::optional<BoardModel> planBoard;
    bool IsPlanSolved = false;
    // The font faces the page fetched, kept for the passes made again after a lost context.
    std::vector<std::uint8_t> fontBytes;
    std::vector<std::uint8_t> boldFontBytes;
    bool IsFontDataTaken = false;
};

} // namespace Sortwell::Web
