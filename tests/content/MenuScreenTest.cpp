/*
 * Opens the game scene as a returning player with a chosen saved level and examines the menu: its
 * pages and tabs, the chapter card and the column of level cups. Open() writes the store before
 * loading, because the menu is set up from the saved values. The tests then tap elements by name
 * and tell the current page by which marker element has its centre on the screen. Two tests go
 * through several saved levels and build a fresh world for each, so neither stored values nor
 * static instances carry over.
 */
#include <string>
#include <vector>

#include "ContentTestKit.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/CupUI.h"
#include "game/ui/ProgressUIManager.h"
#include "content/FittedLabel.h"
#include "engine/ui/Text.h"

using namespace ContentKit;
using UISystems::GameState;
using UISystems::PlayerPrefsManager;
using UISystems::UIManager;

namespace {

// The menu of the game scene, as a returning player meets it.
class MenuScreenTest : public SceneTest {
protected:
    // The saved level counts from zero: 4 means that level 5 is the next to play. The ASSERT at
    // the end leaves this helper alone, so a test continues even when the menu did not open.
    void Open(int savedLevel) {
        world->Service<Engine::StoreService>();
        PlayerPrefsManager::SetInt("First", 1);
        PlayerPrefsManager::SaveLevel(savedLevel);
        Load(Repeated(LevelData{}), 540, 960);
        ASSERT_EQ(UIManager::gameState, GameState::MENU);
    }
    // The wait lets a page or screen finish moving in before positions are read or the next
    // element is tapped.
    void TapNamed(const std::string& name) {
        Tap(Named(name).GetComponent<Engine::RectTransform>()->ScreenCenter());
        world->RunFor(0.8);
    }
    // Whether the element's middle is on the screen.
    bool OnScreen(const std::string& name) {
        // Active state alone is not enough, since an active element may be parked beside the
        // screen. One that is partly cut off still counts while its centre is inside.
        const glm::vec2 centre = Named(name).GetComponent<Engine::RectTransform>()->ScreenCenter();
        return Named(name).IsActiveInHierarchy() && centre.x > 0.0f && centre.x < float(world->ScreenWidth()) &&
               centre.y > 0.0f && centre.y < float(world->ScreenHeight());
    }
    // Keeps the order of the names given, so a result equal to the input list means that each of
    // them is on the screen.
    std::vector<std::string> OnScreenOf(const std::vector<std::string>& names) {
        std::vector<std::string> shown;
        for (const auto& name : names)
            if (OnScreen(name)) shown.push_back(name);
        return shown;
    }
    std::string TextOf(const std::string& name) { return Named(name).GetComponent<Engine::Text>()->text; }
    int LitNodes() {
        int lit = 0;
        for (const auto& node : UIManager::instance->progressNot->progressNodes) lit += node->IsActiveSelf() ? 1 : 0;
        return lit;
    }

    // One marker for each page, in tab order: tab 0 shows ProgressCard, tab 1 PlayButton and tab 2
    // MenuShopButton. Comparing the whole list also proves that the other two pages are away.
    const std::vector<std::string> pageMarks{"ProgressCard", "PlayButton", "MenuShopButton"};
    const std::vector<std::string> everywhere{"MenuSettingsButton", "MenuCoinsText", "TabButton0", "TabButton1",
                                              "TabButton2"};
};

TEST_F(MenuScreenTest, TheTabsBringEachPageInAndTheShopButtonOpensTheShop) {
    Open(4);
    std::vector<std::string> column;
    for (Engine::GameObject* cup : Named("LevelColumn").Children()) {
        const auto& cupUI = *cup->GetComponent<UISystems::CupUI>();
        // A finished level has its number switched off and is noted as "done". With 4 saved, the
        // children therefore read 8, 7, 6, 5 and one finished cup.
        column.push_back(cupUI.levelText->GetGameObject().IsActiveSelf() ? cupUI.levelText->text : "done");
    }
    EXPECT_EQ(column, (std::vector<std::string>{"8", "7", "6", "5", "done"}));
    EXPECT_EQ(OnScreenOf(pageMarks), std::vector<std::string>{"PlayButton"});

    TapNamed("TabButton2");
    EXPECT_EQ(OnScreenOf(pageMarks), std::vector<std::string>{"MenuShopButton"});
    EXPECT_EQ(OnScreenOf(everywhere), everywhere);
    TapNamed("MenuShopButton");
    EXPECT_EQ(UIManager::gameState, GameState::SHOP);
    UIManager::instance->CloseShop();
    world->RunFor(0.8);
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    EXPECT_EQ(OnScreenOf(pageMarks), std::vector<std::string>{"PlayButton"}) << "the menu reopens on its middle page";

    TapNamed("TabButton0");
    EXPECT_EQ(OnScreenOf(pageMarks), std::vector<std::string>{"ProgressCard"});
    EXPECT_EQ(OnScreenOf(everywhere), everywhere);
    // PlayButton is on the middle page, so that page has to come back first or the tap would fall
    // outside the screen.
    TapNamed("TabButton1");
    TapNamed("PlayButton");
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
}

TEST_F(MenuScreenTest, TheProgressPageCountsTheLevelsOfTheChapter) {
    // A saved level of 8 means level 9 is next. The first three chapters hold levels 1, 2 to 3 and
    // 4 to 6, so level 9 is the third of chapter 4, with three nodes lit.
    struct Case {
        int savedLevel;
        const char* chapter;
        const char* stage;
        int lit;
    };
    // The first chapters are short: level 1 alone, then levels 2 and 3, then three at a time.
    const Case cases[] = {{0, "Chapter 1", "Level 1 of 1", 1}, {1, "Chapter 2", "Level 1 of 2", 1},
                          {2, "Chapter 2", "Level 2 of 2", 2}, {3, "Chapter 3", "Level 1 of 3", 1},
                          {8, "Chapter 4", "Level 3 of 3", 3}, {9, "Chapter 5", "Level 1 of 3", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("saved level " + std::to_string(c.savedLevel));
        // The old world is destroyed before the reset, so whatever its destruction touches in the
        // static state is wiped as well.
        world.reset();
        ResetAll();
        world = std::make_unique<Engine::World>();
        Open(c.savedLevel);
        EXPECT_EQ(TextOf("ChapterText"), c.chapter);
        EXPECT_EQ(TextOf("ChapterStageText"), c.stage);
        EXPECT_EQ(LitNodes(), c.lit);
        // Every lit node but the last shows a star; the last is the level to play, shown as
        // reached, not done.
        const auto& nodes = UIManager::instance->progressNot->progressNodes;
        // With three lit nodes, 0 and 1 must show Done and 2 must show Current; a single lit node
        // shows Current alone.
        for (int i = 0; i < c.lit; ++i) {
            EXPECT_EQ(nodes[size_t(i)]->FindChild("Done")->IsActiveSelf(), i < c.lit - 1) << i;
            EXPECT_EQ(nodes[size_t(i)]->FindChild("Current")->IsActiveSelf(), i == c.lit - 1) << i;
        }
        world.reset();
    }
}

// A locked cup's badge never covers its number, from one digit to the largest counter.
TEST_F(MenuScreenTest, TheLockBadgeLeavesTheLevelNumberClear) {
    // The cups show the saved level plus 1 up to plus 4. So 996 crosses from three digits to four
    // (997 to 1000), and 2147483640 reaches 2147483644, still within the range of an int.
    for (const int saved : {0, 996, 9995, 2147483640}) {
        SCOPED_TRACE(saved);
        world.reset();
        ResetAll();
        world = std::make_unique<Engine::World>();
        Open(saved);
        world->RunFor(1.0);
        int lockedCups = 0;
        for (Engine::GameObject* cup : Named("LevelColumn").Children()) {
            Engine::GameObject* locked = cup->FindChild("LockedSkin");
            if (!locked || !locked->IsActiveSelf()) continue;
            ++lockedCups;
            const Engine::Text& number = *cup->FindChild("LevelNumber")->GetComponent<Engine::Text>();
            const auto& rect = *number.GetGameObject().GetComponent<Engine::RectTransform>();
            // Pixels per layout unit: a rectangle 200 units wide and drawn 100 pixels wide gives
            // 0.5. The font size needs this factor before it can be compared with screen
            // rectangles.
            const float scale = rect.ScreenRect().Size().x / rect.Size().x;
            // Half the estimated size of the text, which is one font size high. An estimated width
            // of 2 at font size 40 and scale 0.5 gives 20 by 10 pixels either side of the centre.
            const glm::vec2 half = glm::vec2(FittedLabel::EstimatedWidth(number.text), 1.0f) * number.fontSize * scale * 0.5f;
            const glm::vec2 centre = rect.ScreenCenter();
            const Engine::UiRect badge = locked->FindChild("LockBadge")->GetComponent<Engine::RectTransform>()->ScreenRect();
            // The boxes must cross on both axes to overlap; edges that just touch do not count.
            const bool overlaps = centre.x - half.x < badge.max.x && badge.min.x < centre.x + half.x &&
                                  centre.y - half.y < badge.max.y && badge.min.y < centre.y + half.y;
            EXPECT_FALSE(overlaps) << number.text;
            // Numbers of more than five characters may shrink further. For the rest the limit
            // applies to twice the drawn size, so 15 pixels on this 540-wide screen are enough.
            if (number.text.size() <= 5) {
                EXPECT_GE(number.fontSize * scale * 2.0f, 30.0f) << number.text << " still readable";
            }
        }
        // The count keeps the test from passing when the loop skipped each cup as not locked.
        EXPECT_EQ(lockedCups, 3);
    }
}

} // namespace
