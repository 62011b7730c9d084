/*
 * Runs the real game scene without a window, one fixed-length frame at a time. The constructor
 * clears the process-wide game state, prepares screen size, seed and store, then loads the scene;
 * after that the world moves on only when Step is called, directly or by the waiting and pressing
 * methods. A caller usually waits for rest, asks for a pixel with TutorialCloseButton or
 * BeltArrow, and hands it to Press. Whether the level has ended is read from the state shared by
 * the whole process.
 */
#include "HeadlessGame.h"

#include "apps/shared/FingerAim.h"
#include "apps/shared/ScheduledPress.h"
#include "apps/shared/UiLookup.h"
#include "content/GameScene.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "game/startup/GameProcess.h"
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

constexpr double LongestWaitSeconds = 30.0;

void ResetProcessState() { GameProcess::Reset(); }

} // namespace

HeadlessGame::HeadlessGame(std::shared_ptr<const LevelsDatabase> levels, int levelIndex, int width, int height) {
    // What an earlier game left in process-wide state goes first. The level number must be in the
    // store and the scene registered before LoadScene asks for it by name.
    ResetProcessState();
    world.SetScreenSize(width, height);
    Engine::Random::InitState(0);
    world.Service<Engine::StoreService>().Store().SetInt("LEVEL", levelIndex);
    GameScene::Register(world, std::move(levels));
    world.Service<Engine::SceneManager>().LoadScene(GameScene::Name);
}

// This body runs before the world member is destroyed, so the reset happens while the scene still
// exists.
HeadlessGame::~HeadlessGame() { ResetProcessState(); }

void HeadlessGame::Step() { world.Step(FrameSeconds); }

double HeadlessGame::NextFrameTime() const { return world.GetTime().GameTime() + FrameSeconds; }

bool HeadlessGame::IsOver() const {
    const UISystems::GameState state = UISystems::UIManager::gameState;
    return state == UISystems::GameState::LEVELCOMPLETE || state == UISystems::GameState::GAMEOVER;
}

// Counts quiet time in a row: one moving frame, or a missing manager, sets the count back to zero.
// For 0.5 seconds it needs 30 quiet looks, with a step between each two. A finished level returns
// true even if pieces still move.
bool HeadlessGame::WaitForRest(double seconds) {
    double still = 0.0;
    for (double waited = 0.0; waited < LongestWaitSeconds; waited += FrameSeconds) {
        if (IsOver()) return true;
        const SortwellGameManager* manager = SortwellGameManager::instance.Get();
        still = manager && Autoplayer::IsBoardQuiet(*manager) ? still + FrameSeconds : 0.0;
        if (still >= seconds) return true;
        Step();
    }
    return false;
}

namespace {

// On return why holds the refusal if there is one, otherwise what was missing, so text from an
// earlier call does not linger.
std::optional<glm::vec2> Aim(Engine::World& world, const Apps::ScheduledPress& press, std::string& why) {
    const Apps::FingerAim aim = Apps::FingerAim::For(world, press);
    why = !aim.refusal.empty() ? aim.refusal : aim.missing;
    return aim.pixel;
}

} // namespace

std::optional<glm::vec2> HeadlessGame::TutorialCloseButton(std::string& why) {
    Apps::ScheduledPress press;
    press.kind = Apps::ScheduledPress::Kind::UiElement;
    press.objectName = CloseTutorialButton;
    press.argument = CloseTutorialButton;
    // The button may not exist or be active yet, so it is looked up afresh before each step, 61
    // times at most.
    for (int frame = 0; frame <= 60; ++frame) {
        Engine::GameObject* button = Apps::UiLookup::Find(world, CloseTutorialButton);
        if (button && button->IsActiveInHierarchy()) return Aim(world, press, why);
        Step();
    }
    why = "the tutorial hint has no close button";
    return std::nullopt;
}

std::optional<glm::vec2> HeadlessGame::BeltArrow(int belt, std::string& why) {
    Apps::ScheduledPress press;
    press.kind = Apps::ScheduledPress::Kind::BeltArrow;
    press.belt = belt;
    press.argument = "belt=" + std::to_string(belt);
    return Aim(world, press, why);
}

void HeadlessGame::Press(glm::vec2 pixel) {
    Engine::Input& input = world.Service<Engine::Input>();
    // Down and up are both queued before the single step, so the whole tap falls within one frame.
    input.FeedPointerDown(pixel);
    input.FeedPointerUp(pixel);
    Step();
}

} // namespace Sortwell::Levels
