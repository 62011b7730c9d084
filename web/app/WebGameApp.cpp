/*
 * Runs the game inside a browser page and answers the page's questions about it. Start opens the
 * platform, fills the world with scenes, makes the renderers and then hands Frame to the
 * platform's loop, stopping early if the platform or the levels fail. Frame steps the world before
 * drawing it and records timings, which Probe returns as JSON together with the next belt to
 * press. The exported C functions reach the app through the pointer the constructor sets.
 */
#include "WebGameApp.h"

#include <emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "content/GameScene.h"
#include "content/LoadingScene.h"
#include "content/ShippedLevels.h"
#include "engine/backend/gl/GlSceneRenderer.h"
#include "engine/backend/gl/GlUiRenderer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/StoreService.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/BoardModel.h"
#include "game/autoplay/Solver.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/SortwellGameManager.h"
#include "game/ui/GameState.h"
#include "game/ui/UIManager.h"
#include "SiteFiles.h"

namespace {

// The site's files the page fetches for the game (web/index.html, cmake/WebSite.cmake).
constexpr const char* LevelsPath = "content/levels.json";
constexpr const char* FontPath = "fonts/DejaVuSans.ttf";
constexpr const char* BoldFontPath = "fonts/DejaVuSans-Bold.ttf";
// Frame figures kept for the page's questions: about four minutes of frames.
constexpr size_t KeptFrames = 16384;

EM_JS(void, SortwellShowProblem, (const char* text), {
    const line = document.getElementById("problem");
    if (line) {
        // textContent shows the message as plain text, so angle brackets in an error are not
        // parsed as HTML.
        line.textContent = UTF8ToString(text);
        line.hidden = false;
    }
});

EM_JS(void, SortwellFirstFrame, (), {
    performance.mark("sortwell-first-frame");
    const cover = document.getElementById("starting");
    if (cover) cover.remove();
});

// Takes its own copy because it sorts; the caller's list stays in frame order, which the count of
// slow frames in Probe relies on to skip the first interval.
nlohmann::ordered_json Summary(std::vector<float> values) {
    if (values.empty()) return {{"count", 0}};
    std::sort(values.begin(), values.end());
    // Picks the nearest rank, without interpolating: for 4 values the median index is 0.5 * 3 +
    // 0.5 = 2, the upper of the middle pair; for 100 values p99 is index 98. The min keeps the
    // index inside the list.
    auto at = [&](double q) { return values[std::min(values.size() - 1, static_cast<size_t>(q * (values.size() - 1) + 0.5))]; };
    return {{"count", values.size()}, {"median", at(0.5)}, {"p99", at(0.99)}, {"max", values.back()}};
}

} // namespace

extern "C" {
// The page's questions (see WebGameApp::Probe); the text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* SortwellProbe() {
    static std::string text;
    text = Sortwell::Web::WebGameApp::Current() ? Sortwell::Web::WebGameApp::Current()->Probe() : "{}";
    return text.c_str();
}
EMSCRIPTEN_KEEPALIVE void SortwellResetFrameStats() {
    if (Sortwell::Web::WebGameApp::Current()) Sortwell::Web::WebGameApp::Current()->ResetFrameStats();
}
}

namespace Sortwell::Web {

WebGameApp::WebGameApp() { current = this; }

bool WebGameApp::Start() {
    std::string error;
    if (!platform.Open({}, error)) {
        Engine::Log::Error("browser: " + error);
        SortwellShowProblem(error.c_str());
        return false;
    }
    // A player's shop roulette must not pick the same item on every visit.
    Engine::Random::InitState(std::random_device{}());
    if (!LoadScenes()) return false;
    CreateRenderers();
    // Everything the passes made went with a lost context; they are made again, programs,
    // meshes, pictures and glyph atlas, and fill their caches anew as they draw.
    platform.SetContextHandlers([this] { renderers = {}; }, [this] { CreateRenderers(); });
    platform.Run([this](double step) { return Frame(step); });
    return true;
}

// The level database is moved into a shared read-only object for the game scene. Both scenes are
// registered before the loading scene is requested by name.
bool WebGameApp::LoadScenes() {
    std::vector<std::uint8_t> levels;
    std::string fetchError;
    LoadResult loaded;
    if (!SiteFiles::Take(LevelsPath, levels, fetchError))
        loaded.error = fetchError;
    else
        loaded = ShippedLevels::LoadFromString(std::string_view(reinterpret_cast<const char*>(levels.data()), levels.size()),
                                               LevelsPath);
    // A failed fetch and a failed parse both leave their reason in loaded.error, so this one
    // branch reports either.
    if (!loaded.ok) {
        const std::string problem = "the levels could not be read: " + loaded.error;
        Engine::Log::Error(problem);
        SortwellShowProblem(problem.c_str());
        return false;
    }
    GameScene::Register(world, std::make_shared<const LevelsDatabase>(std::move(loaded.database)));
    LoadingScene::Register(world);
    world.Service<Engine::SceneManager>().LoadScene(LoadingScene::Name);
    return true;
}

// Runs at start and again after each context restore. The lost-context handler has emptied
// `renderers` by then, so the passes added here do not pile up on old ones.
void WebGameApp::CreateRenderers() {
    renderers.Add(std::make_unique<Engine::Backend::GlSceneRenderer>());
    // The faces are taken from the page once and kept: a restored context makes the passes again.
    if (!IsFontDataTaken) {
        // Set before the attempts, so a face that failed to arrive is not asked for again on a
        // restore. A missing face is logged and the game still starts.
        IsFontDataTaken = true;
        std::string error;
        if (!SiteFiles::Take(FontPath, fontBytes, error)) Engine::Log::Error("UI text is not drawn: " + error);
        if (!SiteFiles::Take(BoldFontPath, boldFontBytes, error)) Engine::Log::Error("UI bold text is drawn in the regular face: " + error);
    }
    Engine::Backend::GlUiRenderer::Options ui;
    ui.fontPath = FontPath;
    ui.boldFontPath = boldFontBytes.empty() ? std::string() : BoldFontPath;
    ui.fontBytes = fontBytes;
    ui.boldFontBytes = boldFontBytes;
    renderers.Add(std::make_unique<Engine::Backend::GlUiRenderer>(ui));
    renderers.Start();
}

// Work time covers only the step and the draw, while the interval runs from one frame's start to
// the next. Frames starting at 100 and 116 ms, the first done at 104, give 4 ms of work and an
// interval of 16. Returning false reports that the world wants to quit.
bool WebGameApp::Frame(double step) {
    const double start = emscripten_get_now();
    world.Step(static_cast<float>(step));
    Draw();
    ++frames;
    const double end = emscripten_get_now();
    if (frames == 1) {
        SortwellFirstFrame();
        // The loading screen is silent; the music starts with the game scene.
        platform.InstallAudio();
    }
    // When the list is full, new samples are dropped and the old ones kept, so the figures
    // describe the frames soonest after a reset.
    if (workMs.size() < KeptFrames) workMs.push_back(static_cast<float>(end - start));
    // A negative start means there is no earlier frame to measure from, as after ResetFrameStats.
    if (previousFrameStart >= 0.0 && intervalMs.size() < KeptFrames)
        intervalMs.push_back(static_cast<float>(start - previousFrameStart));
    previousFrameStart = start;
    return !world.IsQuitRequested();
}

void WebGameApp::Draw() {
    renderers.Draw(world, platform.DrawableSize());
}

std::optional<int> WebGameApp::NextBelt(const BoardModel& board) {
    // The page asks again and again while a board stands still; the search runs once a board.
    if (planBoard && plan.size() > 1 && !(*planBoard == board)) {
        // Replays the planned press on the remembered board. If that gives the board now shown,
        // the rest of the plan still holds: with plan 2, 0, 1 and belt 2 pressed, 0, 1 remains.
        // The size check above ensures at least one press is left.
        BoardModel afterFront = *planBoard;
        afterFront.Press(plan.front());
        if (afterFront == board) {
            plan.erase(plan.begin());
            planBoard = board;
        }
    }
    // Any other change, such as a press that was not the planned one, makes the old plan useless,
    // so it is searched anew.
    if (!planBoard || !(*planBoard == board) || plan.empty()) {
        const Solver::Result result = Solver::Solve(board, 20000);
        // A solved result without presses offers nothing to press, so it counts as unsolved and
        // the greedy choice is tried instead.
        IsPlanSolved = result.IsSolved && !result.presses.empty();
        plan = IsPlanSolved ? result.presses : std::vector<int>{};
        if (!IsPlanSolved)
            if (std::optional<int> greedy = Solver::Greedy(board)) plan = {*greedy};
        planBoard = board;
    }
    if (plan.empty()) return std::nullopt;
    return plan.front();
}

// The frame counter is left alone: Frame uses its first value to uncover the page and install
// audio, which must not happen twice.
void WebGameApp::ResetFrameStats() {
    workMs.clear();
    intervalMs.clear();
    previousFrameStart = -1.0;
}

std::string WebGameApp::Probe() {
    WebGameApp& self = *this;
    const glm::ivec2 size = platform.DrawableSize();
    nlohmann::ordered_json line{
        {"gameTime", self.world.GetTime().GameTime()},
        {"frames", frames},
        {"state", UISystems::ToString(UISystems::UIManager::gameState)},
        {"level", self.world.Service<Engine::StoreService>().Store().GetInt("LEVEL", 0)},
        {"drawable", {size.x, size.y}},
        {"pixelRatio", platform.DevicePixelRatio()},
        {"hidden", platform.IsHidden()},
        {"hiddenCount", platform.HiddenCount()},
        {"contextLost", platform.IsContextLost()},
        {"contextRestores", platform.ContextRestoreCount()},
    };
    const SortwellGameManager* manager = SortwellGameManager::instance.Get();
    const Engine::Camera* camera = Engine::Camera::Main(self.world);
    // False without a manager, which is why the code below may dereference `manager` once this
    // holds.
    const bool isQuiet = manager && Autoplayer::IsBoardQuiet(*manager);
    line["quiet"] = isQuiet;
    line["board"] = manager ? BoardModel::FromBoard(*manager).Describe() : std::string();
    // Stays null unless the board is quiet, a camera exists, the belt index is in range, the belt
    // is alive and its arrow has a pixel. When filled, "solved" tells a press from a full solution
    // from a greedy one.
    line["next"] = nullptr;
    if (isQuiet && camera) {
        const std::optional<int> belt = self.NextBelt(BoardModel::FromBoard(*manager));
        if (belt && *belt >= 0 && *belt < static_cast<int>(manager->conveyorBelts.size()))
            if (const ConveyorBelt* live = manager->conveyorBelts[static_cast<size_t>(*belt)].Get())
                if (auto pixel = ArrowLocator::ArrowPixel(*live, *camera))
                    line["next"] = {{"belt", *belt}, {"x", pixel->x}, {"y", pixel->y}, {"solved", IsPlanSolved}};
    }
    line["workMs"] = Summary(workMs);
    line["intervalMs"] = Summary(intervalMs);
    // The first interval holds the first frame, with its scene build and shader compiles.
    line["over50Ms"] = intervalMs.size() < 2 ? 0 : std::count_if(intervalMs.begin() + 1, intervalMs.end(), [](float ms) { return ms > 50.0f; });
    return line.dump();
}

} // namespace Sortwell::Web
