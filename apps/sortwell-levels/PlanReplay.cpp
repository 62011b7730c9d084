#include "PlanReplay.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "apps/shared/UiLookup.h"
#include "content/GameScene.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/autoplay/Autoplayer.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/SortwellGameManager.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"
#include "game/ui/GameState.h"
#include "game/ui/UIManager.h"

namespace Sortwell::Levels {

namespace {

// The runner's frame and screen, so the times written here land on the same frames there.
constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 1920;
constexpr double LongestWaitSeconds = 30.0;
constexpr const char* CloseTutorialButton = "CloseTutorialButton";

// Every replay is a fresh run of the game: nothing of the interface or the services carries over.
void ResetProcessState() {
    UISystems::UIManager::ResetProcessState();
    SortwellGameManager::instance = nullptr;
    Audio_Manager::instance = nullptr;
    Vibration_Manager::instance = nullptr;
}

// A moment the runner reads back as the frame it was taken in: milliseconds, rounded down, so
// never past the end of that frame and well after the end of the one before.
std::string Moment(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::floor(seconds * 1000.0) / 1000.0);
    return text;
}

class Replay {
public:
    Replay(std::shared_ptr<const LevelsDatabase> levels, int levelIndex) {
        ResetProcessState();
        world.SetScreenSize(ScreenWidth, ScreenHeight);
        Engine::Random::InitState(0);
        world.Service<Engine::StoreService>().Store().SetInt("LEVEL", levelIndex);
        GameScene::Register(world, std::move(levels));
        world.Service<Engine::SceneManager>().LoadScene(GameScene::Name);
    }
    ~Replay() { ResetProcessState(); }
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    PlanReplay::Result Play(const std::vector<int>& presses) {
        for (std::size_t next = 0; next < presses.size();) {
            if (!WaitForRest()) return Fail("the board never came to rest before press " + std::to_string(next + 1));
            const UISystems::GameState state = UISystems::UIManager::gameState;
            if (state == UISystems::GameState::GAMEOVER) return Fail("lost before press " + std::to_string(next + 1));
            if (state == UISystems::GameState::LEVELCOMPLETE) break;
            if (state == UISystems::GameState::TUTORIAL) {
                if (!CloseTutorial()) return Fail("the tutorial hint has no close button on screen");
                continue;
            }
            if (state != UISystems::GameState::GAME) return Fail("the game is not in play");
            if (!PressBelt(presses[next])) return Fail("belt " + std::to_string(presses[next]) + " shows no arrow");
            ++next;
        }
        for (double waited = 0.0; waited < LongestWaitSeconds && !IsOver(); waited += FrameSeconds) Step();
        if (UISystems::UIManager::gameState != UISystems::GameState::LEVELCOMPLETE)
            return Fail(UISystems::UIManager::gameState == UISystems::GameState::GAMEOVER ? "the level was lost"
                                                                                        : "the level did not end");
        result.isWon = true;
        // The screen comes up a moment after the state; leave time for it.
        result.endSeconds = std::ceil(world.GetTime().GameTime() + 1.0);
        return result;
    }

private:
    static bool IsOver() {
        const UISystems::GameState state = UISystems::UIManager::gameState;
        return state == UISystems::GameState::LEVELCOMPLETE || state == UISystems::GameState::GAMEOVER;
    }

    PlanReplay::Result Fail(std::string why) {
        result.error = std::move(why);
        return result;
    }

    void Step() { world.Step(FrameSeconds); }
    double NextFrameTime() const { return world.GetTime().GameTime() + FrameSeconds; }

    bool WaitForRest() {
        double still = 0.0;
        for (double waited = 0.0; waited < LongestWaitSeconds; waited += FrameSeconds) {
            if (IsOver()) return true;
            const SortwellGameManager* manager = SortwellGameManager::instance.Get();
            const bool isQuiet = manager && Autoplayer::IsBoardQuiet(*manager);
            still = isQuiet ? still + FrameSeconds : 0.0;
            if (still >= PlanReplay::SettleSeconds) return true;
            Step();
        }
        return false;
    }

    void Feed(glm::vec2 pixel) {
        Engine::Input& input = world.Service<Engine::Input>();
        input.FeedPointerDown(pixel);
        input.FeedPointerUp(pixel);
        Step();
    }

    bool CloseTutorial() {
        Engine::GameObject* button = Apps::UiLookup::Find(world, CloseTutorialButton);
        if (!button || !button->IsActiveInHierarchy()) {
            // The hint comes up faded in; give it a moment before giving up on it.
            for (int frame = 0; frame < 60 && (!button || !button->IsActiveInHierarchy()); ++frame) {
                Step();
                button = Apps::UiLookup::Find(world, CloseTutorialButton);
            }
            if (!button || !button->IsActiveInHierarchy()) return false;
        }
        const glm::vec2 pixel = button->GetComponent<Engine::RectTransform>()->ScreenCenter();
        result.options.push_back("--click");
        result.options.push_back(Moment(NextFrameTime()) + ":" + CloseTutorialButton);
        Feed(pixel);
        return true;
    }

    bool PressBelt(int belt) {
        const SortwellGameManager* manager = SortwellGameManager::instance.Get();
        const Engine::Camera* camera = Engine::Camera::Main(world);
        if (!manager || !camera || belt < 0 || belt >= static_cast<int>(manager->conveyorBelts.size())) return false;
        const ConveyorBelt* live = manager->conveyorBelts[static_cast<std::size_t>(belt)].Get();
        const std::optional<glm::vec2> pixel = live ? ArrowLocator::ArrowPixel(*live, *camera) : std::nullopt;
        if (!pixel) return false;
        result.options.push_back("--tap");
        result.options.push_back(Moment(NextFrameTime()) + ":belt=" + std::to_string(belt));
        Feed(*pixel);
        return true;
    }

    Engine::World world;
    PlanReplay::Result result;
};

} // namespace

PlanReplay::Result PlanReplay::Play(std::shared_ptr<const LevelsDatabase> levels, int levelIndex,
                                    const std::vector<int>& presses) {
    Replay replay(std::move(levels), levelIndex);
    return replay.Play(presses);
}

std::string PlanReplay::CommandLine(const std::vector<std::string>& options) {
    std::string line;
    for (const std::string& option : options) {
        if (!line.empty()) line += ' ';
        line += option;
    }
    return line;
}

} // namespace Sortwell::Levels
