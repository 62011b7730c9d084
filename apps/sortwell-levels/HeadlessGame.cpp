#include "HeadlessGame.h"

#include "apps/shared/UiLookup.h"
#include "content/GameScene.h"
#include "engine/core/Random.h"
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

constexpr double LongestWaitSeconds = 30.0;

void ResetProcessState() {
    UISystems::UIManager::ResetProcessState();
    SortwellGameManager::instance = nullptr;
    Audio_Manager::instance = nullptr;
    Vibration_Manager::instance = nullptr;
}

} // namespace

HeadlessGame::HeadlessGame(std::shared_ptr<const LevelsDatabase> levels, int levelIndex, int width, int height) {
    ResetProcessState();
    world.SetScreenSize(width, height);
    Engine::Random::InitState(0);
    world.Service<Engine::StoreService>().Store().SetInt("LEVEL", levelIndex);
    GameScene::Register(world, std::move(levels));
    world.Service<Engine::SceneManager>().LoadScene(GameScene::Name);
}

HeadlessGame::~HeadlessGame() { ResetProcessState(); }

void HeadlessGame::Step() { world.Step(FrameSeconds); }

double HeadlessGame::NextFrameTime() const { return world.GetTime().GameTime() + FrameSeconds; }

bool HeadlessGame::IsOver() const {
    const UISystems::GameState state = UISystems::UIManager::gameState;
    return state == UISystems::GameState::LEVELCOMPLETE || state == UISystems::GameState::GAMEOVER;
}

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

std::optional<glm::vec2> HeadlessGame::TutorialCloseButton() {
    for (int frame = 0; frame <= 60; ++frame) {
        Engine::GameObject* button = Apps::UiLookup::Find(world, CloseTutorialButton);
        if (button && button->IsActiveInHierarchy())
            return button->GetComponent<Engine::RectTransform>()->ScreenCenter();
        Step();
    }
    return std::nullopt;
}

std::optional<glm::vec2> HeadlessGame::BeltArrow(int belt) {
    const SortwellGameManager* manager = SortwellGameManager::instance.Get();
    const Engine::Camera* camera = Engine::Camera::Main(world);
    if (!manager || !camera || belt < 0 || belt >= static_cast<int>(manager->conveyorBelts.size())) return std::nullopt;
    const ConveyorBelt* live = manager->conveyorBelts[static_cast<std::size_t>(belt)].Get();
    return live ? ArrowLocator::ArrowPixel(*live, *camera) : std::nullopt;
}

void HeadlessGame::Press(glm::vec2 pixel) {
    Engine::Input& input = world.Service<Engine::Input>();
    input.FeedPointerDown(pixel);
    input.FeedPointerUp(pixel);
    Step();
}

} // namespace Sortwell::Levels
