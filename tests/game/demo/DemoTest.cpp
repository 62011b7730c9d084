/*
 * Runs a Demo together with the interface screens through winning, losing, retrying and going on
 * to the next level. Both are built by one registered scene, which the buttons reload. Results are
 * read from the log lines, the saved level counter and the store writes the fixture records. The
 * counter starts at 0 and the logged level is one higher. UIManager's state and events are static,
 * so they outlast a scene and its Demo.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/StoreService.h"
#include "game/demo/Demo.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiTestKit.h"

using Sortwell::Demo;
using UISystems::GameState;
using UISystems::PlayerPrefsManager;
using UISystems::UIManager;
using namespace UiKit;

namespace {

// The screens and a Demo in place of the board, as one scene that the next-level and retry
// buttons can reload.
class DemoTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        auto& scenes = world.Service<Engine::SceneManager>();
        // The builder runs on each load and overwrites `screens` and `demo`, so pointers copied
        // out before a reload go stale.
        scenes.RegisterScene("DemoTest", [this](Engine::World& target) {
            screens = BuildScreens(target);
            target.Build([&] { demo = &target.CreateObject("Demo").AddComponent<Demo>(); });
        });
        saves.push_back(world.Service<Engine::StoreService>().onWrite.Add(
            [this](const std::string& key, int value) { written.push_back(key + "=" + std::to_string(value)); }));
    }
    void TearDown() override {
        for (auto& connection : saves) connection.Disconnect();
        ProcessTest::TearDown();
    }
    // Loads the scene and runs its first frame (Start: the Demo subscribes and logs its level).
    void Open() {
        world.Service<Engine::SceneManager>().LoadScene("DemoTest");
        world.Step(Frame);
        world.Step(Frame);
    }
    std::vector<std::string> LevelSaves() const {
        std::vector<std::string> out;
        // A backward search from position 0 can match only at the start, so this is a prefix test
        // on the key.
        for (const auto& w : written)
            if (w.rfind("LEVEL=", 0) == 0) out.push_back(w);
        return out;
    }

    Engine::World world;
    Engine::LogCapture log;
    Screens screens;
    Demo* demo = nullptr;
    std::vector<std::string> written;
    std::vector<Engine::Connection> saves;
};

TEST_F(DemoTest, StartLogsTheLevelAfterTheSavedCounter) {
    struct Case {
        std::optional<int> saved;
        const char* line;
        int index;
        bool IsError;
    };
    // For the last counter the level is 2147483647 + 1, more than a 32-bit int holds, so the sum
    // needs a wider type.
    const Case cases[] = {
        {std::nullopt, "LoadLevel 1", 0, false},
        {4, "LoadLevel 5", 4, false},
        // The last counter there is: the level after it is still written out right.
        {INT_MAX, "LoadLevel 2147483648", INT_MAX, false},
        // A damaged store: reported, and the first level stands in.
        {-3, "LoadLevel 1", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + std::string(c.saved ? " saved " + std::to_string(*c.saved) : " nothing saved"));
        UIManager::ResetProcessState();
        world.Service<Engine::StoreService>().SetStore(nullptr);
        if (c.saved) PlayerPrefsManager::SaveLevel(*c.saved);
        // Cleared after the save and before opening, so the lines counted below come from the
        // load.
        log.Clear();
        Open();
        EXPECT_EQ(log.Count(c.line), 1);
        EXPECT_EQ(demo->_currentLevelIndex, c.index);
        // Only an error naming the key in quotes counts, so an unrelated one is not taken for this
        // report.
        bool hasError = false;
        for (const auto& line : log.Lines())
            if (line.level == Engine::LogLevel::Error && line.text.find("\"LEVEL\"") != std::string::npos) hasError = true;
        EXPECT_EQ(hasError, c.IsError);
    }
}

TEST_F(DemoTest, ShowWinAdvancesAndSavesTheCounterAndNextLevelReloadsToTheNewLevel) {
    Open();
    ASSERT_TRUE(log.Contains("LoadLevel 1"));
    demo->ShowUIWin();
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    EXPECT_TRUE(log.Contains("AdvanceToNextLevel 1"));
    EXPECT_EQ(PlayerPrefsManager::GetLevel(), 1);
    EXPECT_EQ(LevelSaves(), std::vector<std::string>{"LEVEL=1"});

    // The next-level button: the old Demo answers first, then the reloaded scene's Demo comes
    // up on the saved counter.
    log.Clear();
    screens.ui->NextLevelButtonCallback();
    world.Step(Frame);
    world.Step(Frame);
    EXPECT_EQ(log.Count("LoadLevel 2"), 2) << "once from the button, once from the reloaded scene";
    EXPECT_EQ(demo->_currentLevelIndex, 1);
    EXPECT_EQ(UIManager::gameState, GameState::GAME);

    // Only the reloaded Demo listens now: one more win advances once.
    log.Clear();
    // `demo` was replaced by the reload, so this calls the new one. The second count omits the
    // number to catch an advance to any other level, as a leftover listener would cause.
    demo->ShowUIWin();
    EXPECT_EQ(log.Count("AdvanceToNextLevel 2"), 1);
    EXPECT_EQ(log.Count("AdvanceToNextLevel"), 1);
    EXPECT_EQ(PlayerPrefsManager::GetLevel(), 2);
}

TEST_F(DemoTest, ShowGameOverAndRetryLogWithoutSaving) {
    PlayerPrefsManager::SaveLevel(6);
    // SaveLevel is itself recorded as a write; dropping it leaves only what the Demo saves.
    written.clear();
    Open();
    demo->ShowUIGameOver();
    EXPECT_EQ(UIManager::gameState, GameState::GAMEOVER);

    log.Clear();
    screens.ui->RetryButtonCallback();
    world.Step(Frame);
    world.Step(Frame);
    EXPECT_EQ(log.Count("RetryLevel"), 1);
    EXPECT_EQ(log.Count("LoadLevel 7"), 1) << "the reloaded scene comes up on the same level";
    EXPECT_TRUE(LevelSaves().empty());
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
}

TEST_F(DemoTest, AtTheTopOfTheRangeAWinKeepsTheCounter) {
    PlayerPrefsManager::SaveLevel(INT_MAX);
    Open();
    // One more would overflow the counter, so the index and the saved value both stay at INT_MAX.
    demo->ShowUIWin();
    EXPECT_EQ(demo->_currentLevelIndex, INT_MAX);
    EXPECT_EQ(PlayerPrefsManager::GetLevel(), INT_MAX);
}

TEST_F(DemoTest, WithoutAnInterfaceTheShowOperationsDoNothing) {
    // The scene is not loaded, so there are no screens to show: the state stays MENU and no level
    // is saved.
    auto& lone = world.CreateObject("Demo").AddComponent<Demo>();
    world.Step(Frame);
    lone.ShowUIWin();
    lone.ShowUIGameOver();
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_FALSE(log.Contains("AdvanceToNextLevel"));
    EXPECT_TRUE(LevelSaves().empty());
}

TEST_F(DemoTest, ADestroyedDemoNoLongerAnswersTheLevelEvents) {
    Open();
    world.Destroy(&demo->GetGameObject());
    world.Step(Frame);
    // The events outlive the Demo, so a listener left behind would be called on a destroyed
    // object.
    EXPECT_FALSE(UIManager::onLevelCompleteSet.HasListeners());
    EXPECT_FALSE(UIManager::onNextLevelButtonPressed.HasListeners());
    EXPECT_FALSE(UIManager::onRetryButtonPressed.HasListeners());

    // Opening logged a LoadLevel line, which would fail the check below.
    log.Clear();
    // The state still changes to LEVELCOMPLETE, which shows that the screens work and only the
    // Demo's answers are gone.
    screens.ui->SetLevelComplete(3);
    UIManager::onNextLevelButtonPressed.Raise();
    UIManager::onRetryButtonPressed.Raise();
    EXPECT_EQ(UIManager::gameState, GameState::LEVELCOMPLETE);
    EXPECT_FALSE(log.Contains("AdvanceToNextLevel"));
    EXPECT_FALSE(log.Contains("LoadLevel"));
    EXPECT_FALSE(log.Contains("RetryLevel"));
    EXPECT_TRUE(LevelSaves().empty());
}

} // namespace
