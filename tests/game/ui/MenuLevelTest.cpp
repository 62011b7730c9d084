/*
 * Checks the column of level cups that the menu builds from the saved level counter. Open makes a
 * new world, saves the counter, builds the screens and a MenuLevel, and steps once; Shown then
 * turns the resulting cups into short strings that the tests compare. Later tests reopen the menu
 * through the UI manager to see that the old cups are replaced, and try cups without a CupUI and a
 * menu without a container.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/CupUI.h"
#include "game/ui/MenuLevel.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiTestKit.h"

using UISystems::CupUI;
using UISystems::MenuLevel;
using UISystems::PlayerPrefsManager;
using namespace UiKit;

namespace {

using Column = std::vector<std::string>;

// Returns a factory for cups instead of a cup, so the menu can make as many as it needs. The flag
// is captured by value because the factory runs after this function has returned. Without the flag
// the cup has the same children but no CupUI.
Engine::Template CupTemplate(bool withCupUI = true) {
    return Engine::Template("Cup", [withCupUI](Engine::World& world, Engine::GameObject* parent) -> Engine::GameObject& {
        Engine::GameObject& cup = world.CreateObject("Cup", parent);
        cup.AddComponent<Engine::RectTransform>().sizeDelta = {200.0f, 150.0f};
        Engine::GameObject& completed = world.CreateObject("Completed", &cup);
        Engine::GameObject& outline = world.CreateObject("Outline", &cup);
        Engine::GameObject& locked = world.CreateObject("Locked", &cup);
        Engine::Text& number = MakeLabel(world, cup, "Number");
        // A placeholder that no expected column contains, so a cup whose number was never filled
        // in fails the comparison.
        number.text = "?";
        if (withCupUI) {
            auto& cupUI = cup.AddComponent<CupUI>();
            cupUI.completedSkin = &completed;
            cupUI.currentOutline = &outline;
            cupUI.lockedSkin = &locked;
            cupUI.levelText = &number;
        }
        return cup;
    });
}

// A cup as a player reads it: its number (in brackets when hidden) and the one look it shows.
std::string Read(const Engine::GameObject& cup) {
    // Active looks are appended one after another, so a cup showing two at once reads like "8
    // completed current" and matches no expected entry. A finished level 7 with its number hidden
    // reads "(7) completed".
    const CupUI* cupUI = cup.GetComponent<CupUI>();
    if (!cupUI) return "plain";
    std::string looks;
    if (cupUI->completedSkin->IsActiveSelf()) looks += " completed";
    if (cupUI->currentOutline->IsActiveSelf()) looks += " current";
    if (cupUI->lockedSkin->IsActiveSelf()) looks += " locked";
    const Engine::Text& number = *cupUI->levelText;
    return (number.GetGameObject().IsActiveSelf() ? number.text : "(" + number.text + ")") + looks;
}

// The menu as the game scene has it: a UI manager, and the level column under a layout group.
class MenuLevelTest : public ProcessTest {
protected:
    void Open(std::optional<int> savedLevel, int levelsToShow, Engine::Template cupTemplate = CupTemplate()) {
        // A fresh device and game for every opening.
        worldHolder.reset();
        // The old world is destroyed before the process-wide state is reset, so its components are
        // gone by then. The new world has to exist before the preference calls below, which write
        // to its store.
        ResetAll();
        worldHolder = std::make_unique<Engine::World>();
        Engine::World& world = *worldHolder;
        PlayerPrefsManager::SetInt("First", 1); // a returning player: the game opens on the menu
        // Saved before the MenuLevel is created, because the counter is read when the column is
        // built. An empty optional leaves the key unset, which tests the default.
        if (savedLevel) PlayerPrefsManager::SaveLevel(*savedLevel);
        screens = BuildScreens(world);
        world.Build([&] {
            Engine::GameObject& column = world.CreateObject("Column", &screens.groups[Menu]->GetGameObject());
            column.AddComponent<Engine::RectTransform>().sizeDelta = {400.0f, 1200.0f};
            column.AddComponent<Engine::VerticalLayoutGroup>().spacing = 10.0f;
            container = &column;
            menuLevel = &world.CreateObject("MenuLevel").AddComponent<MenuLevel>();
            menuLevel->cupContainer = &column;
            menuLevel->cupTemplate = std::move(cupTemplate);
            menuLevel->levelsToShow = levelsToShow;
        });
        // The cups are built by the end of this step, so a test can call Shown straight after
        // Open.
        world.Step(Frame);
    }

    // The column from the top, checked against the container's own children.
    Column Shown() const {
        Column column;
        std::vector<Engine::GameObject*> listed;
        for (const auto& cup : menuLevel->cupObjects) {
            listed.push_back(cup.Get());
            column.push_back(Read(*cup));
        }
        // Comparing pointers in order catches stale cups left in the container as well as cups
        // listed in a different order from the one on screen.
        EXPECT_EQ(container->Children(), listed) << "the cups are the container's only children, top first";
        return column;
    }

    void TearDown() override {
        // Done here, not left to the fixture's destructor, so that the world is gone before the
        // base class resets the process-wide state.
        worldHolder.reset();
        ProcessTest::TearDown();
    }

    std::unique_ptr<Engine::World> worldHolder;
    Engine::World& World() { return *worldHolder; }
    Screens screens;
    Engine::GameObject* container = nullptr;
    MenuLevel* menuLevel = nullptr;
};

TEST_F(MenuLevelTest, TheColumnAroundTheSavedCounter) {
    struct Case {
        std::optional<int> savedLevel;
        int levelsToShow;
        Column shown;
    };
    // The bottom cup carries the saved level and each cup above it counts one higher. With 12
    // saved and 3 cups the column reads 14, 13, 12 from the top, and the cup just above the saved
    // level is the current one. The last case goes past the range of a 32-bit int, so the numbers
    // have to be computed in a wider type.
    const Case cases[] = {
        {std::nullopt, 5, {"4 locked", "3 locked", "2 locked", "1 current", "(0) completed"}},
        {12, 3, {"14 locked", "13 current", "(12) completed"}},
        {7, 2, {"8 current", "(7) completed"}},
        {0, 1, {"(0) completed"}},
        {3, 0, {}},
        // A damaged counter at the top of the range: the cups above it still count on.
        {2147483647, 3, {"2147483649 locked", "2147483648 current", "(2147483647) completed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved " + (c.savedLevel ? std::to_string(*c.savedLevel) : std::string("nothing")) + ", " +
                     std::to_string(c.levelsToShow) + " cups");
        Open(c.savedLevel, c.levelsToShow);
        EXPECT_EQ(menuLevel->lastCompletedLevel, c.savedLevel.value_or(0));
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(MenuLevelTest, TheColumnStandsTopFirstInItsLayout) {
    Open(4, 5);
    World().Step(Frame);
    // Starts above any real screen position, so the first cup passes. Screen y grows upwards, so
    // each later cup has to be lower than the one before.
    float above = 1e9f;
    for (const auto& cup : menuLevel->cupObjects) {
        const float y = cup->GetComponent<Engine::RectTransform>()->ScreenCenter().y;
        EXPECT_LT(y, above);
        above = y;
    }
}

TEST_F(MenuLevelTest, ReopeningTheMenuGivesOneColumnWithTheNewCounter) {
    Open(2, 4);
    // Changes the counter without telling the menu; the column follows only once SetMenu opens the
    // menu again.
    PlayerPrefsManager::SaveLevel(3);
    screens.ui->SetMenu();
    // Within the same frame the old cups are already out of the column the layout stacks.
    int activeChildren = 0;
    // Replaced cups may remain children until the end of the frame, so the active ones are counted
    // here and the full child count is checked after the next step.
    for (Engine::GameObject* child : container->Children()) activeChildren += child->IsActiveSelf() ? 1 : 0;
    EXPECT_EQ(activeChildren, 4);
    World().Step(Frame);
    EXPECT_EQ(container->ChildCount(), 4);
    EXPECT_EQ(Shown(), (Column{"6 locked", "5 locked", "4 current", "(3) completed"}));

    // Through the settings panel and back, as a player reopens the menu.
    screens.ui->SetSettingsOnMenu();
    screens.ui->CloseSettings();
    World().Step(Frame);
    EXPECT_EQ(container->ChildCount(), 4);
    EXPECT_EQ(menuLevel->cupObjects.size(), 4u);
}

TEST_F(MenuLevelTest, CupsWithoutACupUIAreLeftAsMade) {
    Open(5, 2, CupTemplate(false));
    EXPECT_EQ(Shown(), (Column{"plain", "plain"}));
}

TEST_F(MenuLevelTest, WithoutAContainerTheMenuStillOpens) {
    Engine::LogCapture log;
    Open(1, 3);
    // Removed after Open has already built three cups. Reopening then has to clear them through
    // the menu's own list, since it no longer knows their container.
    menuLevel->cupContainer = nullptr;
    screens.ui->SetMenu();
    World().Step(Frame);
    EXPECT_TRUE(menuLevel->cupObjects.empty());
    EXPECT_TRUE(log.Contains("no cup container")) << "the log names what is missing";
    EXPECT_EQ(container->ChildCount(), 0) << "the column of the earlier opening is cleared";
}

} // namespace
