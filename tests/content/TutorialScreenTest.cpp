#include <functional>
#include <optional>
#include <string>

#include "ContentTestKit.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/board/WaitingSlot.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/TutorialManager.h"

using namespace ContentKit;
using UISystems::GameState;
using UISystems::TutorialManager;
using UISystems::UIManager;

namespace {

// A belt crossed by another one lying over it, and a tray line: every step has something to
// point at.
LevelData CrossedBelts() {
    LevelData level;
    level.trayLines.push_back(
        Line({{TypeTray::Slot3, TypeColor::Red, false}, {TypeTray::Slot3, TypeColor::Blue, false}}));
    level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {0.0f, 0.0f, -7.0f},
                                       {TypeColor::Red, TypeColor::Red, TypeColor::Red}));
    level.conveyorBelts.push_back(Belt(TypeConveyorBelt::ConveyorBelt1, {-2.0f, 0.8f, -4.0f},
                                       {TypeColor::Blue, TypeColor::Blue, TypeColor::Blue}, {0.0f, 90.0f, 0.0f}));
    return level;
}

class TutorialScreenTest : public SceneTest {
protected:
    void Start(int savedLevel, int width = 1080, int height = 1920) {
        world->Service<Engine::StoreService>();
        UISystems::PlayerPrefsManager::SetInt("LEVEL", savedLevel);
        Load(Repeated(CrossedBelts()), width, height);
    }
    glm::vec2 CentreOf(const std::string& name) {
        return Named(name).GetComponent<Engine::RectTransform>()->ScreenCenter();
    }
    // Where the mark's pivot is: the fingertip of a hand.
    glm::vec2 PivotOf(const std::string& name) {
        const auto* rect = Named(name).GetComponent<Engine::RectTransform>();
        const Engine::UiRect r = rect->ScreenRect();
        return r.min + r.Size() * rect->pivot;
    }
    void TapButton(const std::string& name) {
        Tap(CentreOf(name));
        world->RunFrames(2);
    }
};

glm::vec2 PixelOf(const Engine::Camera& camera, glm::vec3 worldPoint) {
    const glm::vec3 p = camera.WorldToPixel(worldPoint);
    return {p.x, p.y};
}

// What each step points at, on the built board.
using TargetOf = glm::vec2 (*)(const Engine::Camera&, SortwellGameManager&);
glm::vec2 FreeBeltArrow(const Engine::Camera& camera, SortwellGameManager& m) {
    return *ArrowLocator::ArrowPixel(*m.conveyorBelts[1], camera);
}
glm::vec2 CoveredBeltArrow(const Engine::Camera& camera, SortwellGameManager& m) {
    return *ArrowLocator::ArrowPixel(*m.conveyorBelts[0], camera);
}
glm::vec2 FrontTray(const Engine::Camera& camera, SortwellGameManager& m) {
    return PixelOf(camera, m.traysCtrs[0]->trays[0]->GetGameObject().Position());
}
glm::vec2 SlotRow(const Engine::Camera& camera, SortwellGameManager& m) {
    glm::vec3 sum{0.0f};
    for (const auto& slot : m.waitingSlots) sum += slot->GetGameObject().Position();
    return PixelOf(camera, sum / static_cast<float>(m.waitingSlots.size()));
}

struct StepCase {
    int savedLevel;
    int step;
    TargetOf target;
};

class TutorialStepTest : public TutorialScreenTest, public ::testing::WithParamInterface<StepCase> {};

// Each tutorial level shows its own step, framing what it is about with the hand's tip just
// under it; the steps leave the pointer to the full-screen close control.
TEST_P(TutorialStepTest, TheStepOfTheLevelPointsAtWhatItExplains) {
    const StepCase& c = GetParam();
    const std::string n = std::to_string(c.step);
    Start(c.savedLevel);
    ASSERT_EQ(UIManager::gameState, GameState::TUTORIAL);
    TutorialManager* tutorial = TutorialManager::instance.Get();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->_listTutorial.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(tutorial->_listTutorial[i]);
        EXPECT_TRUE(tutorial->_listTutorial[i]->IsDescendantOf(UIManager::instance->TUTORIAL->GetGameObject()));
        EXPECT_EQ(tutorial->_listTutorial[i]->IsActiveSelf(), static_cast<int>(i) == c.step) << i;
    }

    const glm::vec2 target = c.target(MainCamera(), Manager());
    EXPECT_LT(glm::distance(CentreOf("TutorialFrame" + n), target), 4.0f);
    const glm::vec2 tip = PivotOf("TutorialHand" + n);
    EXPECT_NEAR(tip.x, target.x, 4.0f);
    EXPECT_LT(tip.y, target.y) << "the hand points up from below";
    EXPECT_GT(tip.y, target.y - 120.0f);

    // A tap on the hand itself closes the tutorial like any other.
    Tap(CentreOf("TutorialHand" + n));
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialStepTest,
                         ::testing::Values(StepCase{0, 0, FreeBeltArrow}, StepCase{1, 1, FrontTray},
                                           StepCase{5, 2, SlotRow}, StepCase{10, 3, CoveredBeltArrow}),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             return "Level" + std::to_string(info.param.savedLevel + 1) + "Step" +
                                    std::to_string(info.param.step);
                         });

TEST_F(TutorialScreenTest, TheMarksFollowTheBoardOnATallScreen) {
    Start(0, 1080, 2400);
    EXPECT_LT(glm::distance(CentreOf("TutorialFrame0"), FreeBeltArrow(MainCamera(), Manager())), 4.0f);
}

// A returning player's level loads behind the menu; its lesson waits for Play instead of
// being lost.
TEST_F(TutorialScreenTest, AReturningPlayerSeesTheLessonOnPressingPlay) {
    world->Service<Engine::StoreService>();
    UISystems::PlayerPrefsManager::SetInt("First", 1);
    Start(5);
    world->RunFor(1.0);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_FALSE(Named("TutorialStep2").IsActiveSelf());

    TapButton("PlayButton");
    EXPECT_EQ(UIManager::gameState, GameState::TUTORIAL);
    EXPECT_TRUE(Named("TutorialStep2").IsActiveSelf());
    TapButton("CloseTutorialButton");
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
}

// The next level comes up on a reloaded scene, whose tutorial manager takes over from the
// destroyed one and shows the step of that level.
TEST_F(TutorialScreenTest, TheNextLevelsStepShowsOnTheReloadedScene) {
    Start(0);
    TapButton("CloseTutorialButton");
    Engine::Ref<TutorialManager> first = TutorialManager::instance;
    UIManager::setLevelCompleteDelegate.Raise(3);
    world->RunFor(0.1);
    ASSERT_TRUE(Named("NextLevelButton").GetComponent<Engine::Button>()->Press());
    world->RunFor(0.6);
    EXPECT_FALSE(first);
    ASSERT_TRUE(TutorialManager::instance);
    EXPECT_EQ(UIManager::gameState, GameState::TUTORIAL);
    EXPECT_TRUE(Named("TutorialStep1").IsActiveSelf());
    EXPECT_FALSE(Named("TutorialStep0").IsActiveSelf());
}

} // namespace
