/*
 * Checks which tutorial step becomes visible when a level loads or a step is asked for by number.
 * A request goes from the board, or straight from a test, to the UI manager, through its tutorial
 * slot to the tutorial manager in charge, and the outcome is read back from the steps' own active
 * flags. The instance pointers are static, so the fixture clears them on both sides of a test. The
 * launch flag must be saved before the screens are built, because it decides whether play or the
 * menu comes up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "game/board/SortwellGameManager.h"
#include "game/level/LevelData.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiTestKit.h"

using Sortwell::SortwellGameManager;
using UISystems::GameState;
using UISystems::PlayerPrefsManager;
using UISystems::TutorialManager;
using UISystems::UIManager;
using namespace UiKit;

namespace {

constexpr int StepCount = 4;

class TutorialManagerTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        // A pointer left over from an earlier test could make this test's manager count as the
        // second one, which stays out of the way.
        TutorialManager::instance = nullptr;
        SortwellGameManager::instance = nullptr;
    }
    void TearDown() override {
        TutorialManager::instance = nullptr;
        SortwellGameManager::instance = nullptr;
        ProcessTest::TearDown();
    }

    // The interface with a tutorial manager whose steps are children of the tutorial group,
    // authored hidden as a scene would have them.
    void BuildInterface(bool launchedBefore) {
        // A saved 0 acts as a first launch and leads into play, while 1 opens on the menu; the
        // level tests assert this right after the build.
        PlayerPrefsManager::SetInt("First", launchedBefore ? 1 : 0);
        Engine::LogCapture quiet; // the bare test screens lack a few things the manager reports
        screens = BuildScreens(world);
        tutorial = &MakeManager("TutorialManager", steps);
        world.Step(Frame);
    }

    // Adds a manager with StepCount hidden steps under the tutorial group and lists the same
    // steps, in index order, in both the manager and `into`. A step's position in `into` is
    // therefore the id that shows it. No frame is run here, so a caller that needs one steps the
    // world itself.
    TutorialManager& MakeManager(const std::string& name, std::vector<Engine::GameObject*>& into) {
        Engine::GameObject& group = screens.groups[Tutorial]->GetGameObject();
        TutorialManager* manager = nullptr;
        world.Build([&] {
            manager = &world.CreateObject(name, &group).AddComponent<TutorialManager>();
            for (int i = 0; i < StepCount; ++i) {
                Engine::GameObject& step = world.CreateObject(name + "Step" + std::to_string(i), &group);
                step.SetActive(false);
                manager->_listTutorial.emplace_back(step);
                into.push_back(&step);
            }
        });
        return *manager;
    }

    // The board of a level loaded from the saved counter: empty levels, enough of them that
    // every tutorial level exists.
    void LoadLevel(int savedCounter) {
        PlayerPrefsManager::SetInt("LEVEL", savedCounter);
        auto database = std::make_shared<Sortwell::LevelsDatabase>();
        database->levels.resize(12);
        world.CreateObject("Board").AddComponent<SortwellGameManager>().levelsDatabase = database;
    }

    // Returns the indices of the steps whose own flag is on, so a result of {2} means that step 2
    // and no other is showing. The pointers are dereferenced, so a destroyed step has to leave the
    // list first.
    static std::vector<int> Shown(const std::vector<Engine::GameObject*>& list) {
        std::vector<int> shown;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->IsActiveSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }

    Engine::World world;
    Screens screens;
    TutorialManager* tutorial = nullptr;
    std::vector<Engine::GameObject*> steps;
};

struct LevelCase {
    int savedCounter;
    bool IsMenuShowing;
    GameState stateAfter;
    // Step ids expected to be active afterwards; empty when the level has no step or the menu
    // holds it back.
    std::vector<int> shown;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "counter " << c.savedCounter << (c.IsMenuShowing ? ", behind the menu" : ", in play");
}

class TutorialForLevelTest : public TutorialManagerTest, public ::testing::WithParamInterface<LevelCase> {};

// The board asks 0.4 s after loading; the UI manager passes the step on unless the menu shows.
TEST_P(TutorialForLevelTest, TheLoadedLevelPicksTheStep) {
    const LevelCase& c = GetParam();
    BuildInterface(c.IsMenuShowing);
    ASSERT_EQ(UIManager::gameState, c.IsMenuShowing ? GameState::MENU : GameState::GAME);
    LoadLevel(c.savedCounter);
    // The two runs bracket the 0.4 s delay: nothing may show at 0.35 s, and the step must be there
    // at 0.45 s.
    world.RunFor(0.35, Frame);
    EXPECT_TRUE(Shown(steps).empty()) << "not before 0.4 s";
    EXPECT_NE(UIManager::gameState, GameState::TUTORIAL);
    world.RunFor(0.1, Frame);
    EXPECT_EQ(UIManager::gameState, c.stateAfter);
    EXPECT_EQ(Shown(steps), c.shown);
    if (c.stateAfter == GameState::TUTORIAL) {
        EXPECT_EQ(screens.Interactable(), (std::vector<std::string>{"TUTORIAL"}));
    }
}

// The counters 0, 1, 5 and 10 lead to steps 0, 1, 2 and 3, and 3 stands for a level without a
// step. Counter 0 comes twice, so that the same level is seen in play and behind the menu.
INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialForLevelTest,
                         ::testing::Values(LevelCase{5, false, GameState::TUTORIAL, {2}},
                                           LevelCase{0, false, GameState::TUTORIAL, {0}},
                                           LevelCase{1, false, GameState::TUTORIAL, {1}},
                                           LevelCase{10, false, GameState::TUTORIAL, {3}},
                                           LevelCase{3, false, GameState::GAME, {}},
                                           LevelCase{0, true, GameState::MENU, {}}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             // The suffix keeps the two names for counter 0 apart, since the names
                             // within a suite must be unique.
                             return "Counter" + std::to_string(info.param.savedCounter) +
                                    (info.param.IsMenuShowing ? "BehindTheMenu" : "InPlay");
                         });

TEST_F(TutorialManagerTest, ShowingAStepHidesEveryOther) {
    BuildInterface(false);
    // With all steps on, the check proves that the others are switched off rather than never
    // switched on.
    for (Engine::GameObject* step : steps) step->SetActive(true);
    tutorial->SetTutorial(2);
    EXPECT_EQ(Shown(steps), (std::vector<int>{2}));
    tutorial->SetTutorial(1);
    EXPECT_EQ(Shown(steps), (std::vector<int>{1}));

    // Ids the list has no entry for show nothing; an entry that is gone is passed over.
    for (int id : {-1, StepCount, 99}) {
        // One step is switched on again in each round, otherwise the list would already be empty
        // before the call.
        steps[0]->SetActive(true);
        tutorial->SetTutorial(id);
        EXPECT_TRUE(Shown(steps).empty()) << id;
    }
    world.Destroy(steps[3]);
    world.Step(Frame);
    // The fixture's pointer to the destroyed step must go before Shown reads the list; the
    // manager's own list keeps its entry, and id 3 now leads to it.
    steps.pop_back();
    tutorial->SetTutorial(3);
    EXPECT_TRUE(Shown(steps).empty());
    tutorial->SetTutorial(0);
    EXPECT_EQ(Shown(steps), (std::vector<int>{0}));
}

TEST_F(TutorialManagerTest, ASecondManagerLeavesTheFirstInCharge) {
    BuildInterface(false);
    std::vector<Engine::GameObject*> otherSteps;
    TutorialManager& second = MakeManager("Second", otherSteps);
    world.Step(Frame);
    EXPECT_EQ(TutorialManager::instance.Get(), tutorial);

    screens.ui->SetTutorial(1);
    EXPECT_EQ(Shown(steps), (std::vector<int>{1}));
    EXPECT_TRUE(Shown(otherSteps).empty());

    // Once the first is gone nothing is called back, and the next manager to come up serves.
    world.Destroy(&tutorial->GetGameObject());
    world.Step(Frame);
    EXPECT_FALSE(TutorialManager::instance);
    EXPECT_FALSE(UIManager::onTotorial.HasListener());
    screens.ui->SetTutorial(2);
    EXPECT_TRUE(Shown(otherSteps).empty()) << "the second stayed out of the way";
    EXPECT_NE(&second, TutorialManager::instance.Get());

    std::vector<Engine::GameObject*> thirdSteps;
    TutorialManager& third = MakeManager("Third", thirdSteps);
    // No frame has run since the build, so the third manager must take both the instance and the
    // tutorial slot while it is being built.
    EXPECT_EQ(TutorialManager::instance.Get(), &third);
    screens.ui->SetTutorial(3);
    EXPECT_EQ(Shown(thirdSteps), (std::vector<int>{3}));
}

} // namespace
