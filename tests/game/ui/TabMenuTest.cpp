/*
 * Checks the sliding tab menu: three pages side by side on one panel, where choosing a tab moves
 * the panel until that page fills the screen. Make builds the scene without running a frame, so a
 * test can act before or after the menu's first one. Tests then choose tabs by call or by button
 * press, run the clock through the slide, and look at page positions on screen, the look of the
 * tabs and the sounds played. Opening the menu takes another path from choosing a tab: the panel
 * jumps to the middle page without sliding.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/Audio_Manager.h"
#include "game/ui/MenuLevel.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/TabMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiTestKit.h"

using UISystems::TabMenu;
using namespace UiKit;

namespace {

using Names = std::vector<std::string>;

// Makes an object that covers its whole parent, so a page under the panel is exactly one screen in
// size.
Engine::GameObject& Filling(Engine::World& world, Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<Engine::RectTransform>().Stretch();
    return object;
}

// A portrait canvas that scales with the width, a sliding panel with three full-screen pages,
// and a tab bar of three buttons; an audio manager that knows the "Popup" sound.
class TabMenuTest : public ProcessTest {
protected:
    // At the default 540 pixels against a reference width of 1080, one canvas unit is half a
    // pixel. The checks on screen rectangles are in pixels, those on anchored positions in canvas
    // units.
    void Make(glm::ivec2 screen = {540, 960}) {
        world.SetScreenSize(screen.x, screen.y);
        world.Build([&] {
            Engine::GameObject& audio = world.CreateObject("Audio");
            auto& manager = audio.AddComponent<Sortwell::Audio_Manager>();
            auto popup = std::make_shared<Sortwell::Sound>();
            popup->name = "Popup";
            popup->Clip = Engine::AudioClip::Silent("Popup", 0.1f);
            manager.sounds.push_back(popup);

            Engine::GameObject& root = world.CreateObject("Canvas");
            auto& canvas = root.AddComponent<Engine::Canvas>();
            canvas.referenceResolution = {1080.0f, 1920.0f};
            canvas.matchWidthOrHeight = 0.0f;
            root.AddComponent<Engine::RectTransform>();
            Engine::GameObject& menu = Filling(world, root, "Menu");
            Engine::GameObject& content = Filling(world, menu, "Content");
            tabMenu = &menu.AddComponent<TabMenu>();
            tabMenu->content = content.GetComponent<Engine::RectTransform>();
            for (int i = 0; i < TabMenu::PageCount; ++i) {
                Engine::GameObject& page = Filling(world, content, "Page" + std::to_string(i));
                tabMenu->tabContents[static_cast<size_t>(i)] = page.GetComponent<Engine::RectTransform>();
                pages[static_cast<size_t>(i)] = page.GetComponent<Engine::RectTransform>();

                Engine::GameObject& tab = world.CreateObject("Tab" + std::to_string(i), &menu);
                tab.AddComponent<Engine::RectTransform>();
                tab.AddComponent<Engine::Image>();
                TabMenu::TabButton entry;
                entry.button = &tab.AddComponent<Engine::Button>();
                entry.selected = &world.CreateObject("Selected", &tab);
                entry.unselected = &world.CreateObject("Unselected", &tab);
                entry.tabContent = &page;
                tabMenu->tabs.push_back(entry);
            }
        });
        world.Service<Engine::AudioSystem>().onPlay.Add(
            [this](const Engine::AudioClip& clip, bool) { played.push_back(clip.name); });
    }

    // Which tab shows its selected look; every other must show its unselected one.
    int ChosenLook() const {
        // Stays -1 when no tab looks selected, so that case fails the comparison with an expected
        // tab.
        int chosen = -1;
        for (size_t j = 0; j < tabMenu->tabs.size(); ++j) {
            const auto& tab = tabMenu->tabs[j];
            EXPECT_NE(tab.selected->IsActiveSelf(), tab.unselected->IsActiveSelf()) << "tab " << j;
            if (tab.selected->IsActiveSelf()) {
                EXPECT_EQ(chosen, -1) << "one tab at a time";
                chosen = static_cast<int>(j);
            }
        }
        return chosen;
    }

    // Which pages a player sees: a page counts when any of it is on the screen.
    std::vector<int> OnScreen() const {
        std::vector<int> seen;
        const float width = static_cast<float>(world.ScreenWidth());
        for (int i = 0; i < TabMenu::PageCount; ++i) {
            // The half pixel on each side keeps a page that merely touches the screen's edge from
            // counting through rounding. On a 540-pixel screen, a page starting at 539.8 is not
            // seen.
            const Engine::UiRect rect = pages[static_cast<size_t>(i)]->ScreenRect();
            if (rect.max.x > 0.5f && rect.min.x < width - 0.5f) seen.push_back(i);
        }
        return seen;
    }
    glm::vec2 PageCentre(int i) const { return pages[static_cast<size_t>(i)]->ScreenCenter(); }
    glm::vec2 Panel() const { return tabMenu->content->anchoredPosition; }

    Engine::World world;
    TabMenu* tabMenu = nullptr;
    std::array<Engine::RectTransform*, TabMenu::PageCount> pages{};
    Names played;
};

TEST_F(TabMenuTest, EachTabBringsItsPageToTheMiddleAndTheOthersOffScreen) {
    // The canvas scales with the width, so small and large windows alike must keep the side
    // pages out of sight.
    for (glm::ivec2 screen : {glm::ivec2{540, 960}, glm::ivec2{1080, 1920}, glm::ivec2{270, 480}, glm::ivec2{1440, 2560}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        // The same world serves the four sizes, so saved state and the previous scene are cleared,
        // and a frame is run, before the next menu is built.
        ResetAll();
        world.DestroySceneObjects();
        world.Step(Frame);
        played.clear();
        Make(screen);
        world.Step(Frame);
        const glm::vec2 middle{screen.x * 0.5f, screen.y * 0.5f};
        EXPECT_EQ(OnScreen(), std::vector<int>{1});
        EXPECT_NEAR(glm::distance(PageCentre(1), middle), 0.0f, 0.01f);
        // The order includes moves between neighbours and jumps from one end to the other, in both
        // directions, starting from the middle page.
        for (int tab : {2, 0, 1, 0, 2}) {
            tabMenu->SelectTab(tab);
            world.RunFor(tabMenu->moveDuration + 0.05f);
            EXPECT_EQ(OnScreen(), std::vector<int>{tab}) << "after choosing tab " << tab;
            EXPECT_NEAR(glm::distance(PageCentre(tab), middle), 0.0f, 0.01f);
        }
    }
}

TEST_F(TabMenuTest, TheLayoutMirrorsThePagesAndMakesNoSound) {
    Make();
    world.Step(Frame);
    // At 540 pixels wide the spacing of 2160 units is 1080 pixels. Page 2 then has its centre at
    // 270 + 1080 = 1350 and its left edge at 1080, a full screen width beyond the visible area.
    const float spacing = tabMenu->PageSpacing();
    EXPECT_FLOAT_EQ(spacing, 2160.0f) << "twice the canvas width, in canvas units";
    EXPECT_EQ(pages[0]->anchoredPosition, glm::vec2(-spacing, 0.0f));
    EXPECT_EQ(pages[1]->anchoredPosition, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(pages[2]->anchoredPosition, glm::vec2(spacing, 0.0f));
    // The panel has to move against the page's offset: page 2 lies at +2160, so the panel goes to
    // -2160 to bring it to the middle.
    EXPECT_EQ(tabMenu->tabPositions[0], glm::vec3(spacing, 0.0f, 0.0f));
    EXPECT_EQ(tabMenu->tabPositions[1], glm::vec3(0.0f));
    EXPECT_EQ(tabMenu->tabPositions[2], glm::vec3(-spacing, 0.0f, 0.0f));
    EXPECT_EQ(ChosenLook(), 1);
    EXPECT_EQ(Panel(), glm::vec2(0.0f));
    // The game scene builds its menu hidden for every level; only opening the menu sounds.
    EXPECT_TRUE(played.empty());
}

TEST_F(TabMenuTest, ATabSlidesThePanelEasingOutWithAPopup) {
    Make();
    world.Step(Frame);
    tabMenu->tabs[2].button->Press();
    world.Step(Frame); // the click, and the slide's first step
    EXPECT_EQ(played, Names{"Popup"});
    EXPECT_EQ(ChosenLook(), 2);
    EXPECT_EQ(tabMenu->SelectedTab(), 2);

    const float target = tabMenu->tabPositions[2].x;
    // One frame of the slide has already run, so it is taken off to land on half time. There the
    // easing gives 1 - 0.5 * 0.5 = 0.75, and the tolerance allows for whole frames.
    world.RunFor(tabMenu->moveDuration * 0.5f - Frame);
    // Ease-out quadratic: three quarters of the way at half time.
    EXPECT_NEAR(Panel().x / target, 0.75f, 0.04f);
    world.RunFor(tabMenu->moveDuration * 0.5f + 0.05f);
    EXPECT_EQ(Panel(), glm::vec2(target, 0.0f));
}

TEST_F(TabMenuTest, ALaterChoiceTakesOverASlideUnderWay) {
    Make();
    world.Step(Frame);
    tabMenu->SelectTab(0);
    // Leaves the first slide unfinished, so the second starts from a panel that is still moving.
    world.RunFor(0.2f);
    tabMenu->SelectTab(2);
    world.RunFor(tabMenu->moveDuration + 0.1f);
    // An exact match after the full duration shows that the first slide no longer pulls the panel
    // towards its own target.
    EXPECT_EQ(Panel(), glm::vec2(tabMenu->tabPositions[2]));
    EXPECT_EQ(played, (Names{"Popup", "Popup"}));
}

TEST_F(TabMenuTest, AnUnknownTabIsRefusedWithAMessage) {
    Make();
    world.Step(Frame);
    Engine::LogCapture log;
    // The values just outside the valid 0 to 2 on either side. A refusal must leave the look, the
    // panel and the sounds as they were.
    for (int tab : {-1, 3}) tabMenu->SelectTab(tab);
    world.RunFor(0.7f);
    EXPECT_EQ(log.Count("no tab"), 2);
    EXPECT_EQ(ChosenLook(), 1);
    EXPECT_EQ(Panel(), glm::vec2(0.0f));
    EXPECT_TRUE(played.empty());
}

TEST_F(TabMenuTest, OpeningTheMenuReturnsToTheMiddleAtOnce) {
    Make();
    UISystems::MenuLevel* menuLevel = nullptr;
    world.Build([&] {
        menuLevel = &world.CreateObject("MenuLevel").AddComponent<UISystems::MenuLevel>();
        menuLevel->tabMenu = tabMenu;
        menuLevel->cupContainer = &world.CreateObject("Cups");
        // No levels are needed, since this MenuLevel is here only for its connection to the tab
        // menu.
        menuLevel->levelsToShow = 0;
    });
    world.Step(Frame);
    tabMenu->SelectTab(2);
    world.RunFor(0.3f); // half-way through the slide
    // Drops the sound of choosing tab 2, so the single one expected at the end belongs to opening
    // the menu.
    played.clear();

    UISystems::UIManager::onMenuSet.Raise();
    EXPECT_EQ(Panel(), glm::vec2(0.0f)) << "at once, not slid";
    EXPECT_EQ(ChosenLook(), 1);
    world.RunFor(0.7f);
    EXPECT_EQ(Panel(), glm::vec2(0.0f)) << "the interrupted slide does not carry on";
    EXPECT_EQ(played, Names{"Popup"});
}

TEST_F(TabMenuTest, OpeningTheMenuBeforeTheFirstFrameLaysThePagesOutFirst) {
    // The first launch opens the menu in the UI manager's first frame, which may come before
    // the tab menu's.
    Make();
    // Called with no frame run yet, so the pages have not been laid out and InitTab has to do that
    // before it can centre the panel.
    tabMenu->InitTab();
    EXPECT_EQ(pages[0]->anchoredPosition, glm::vec2(-tabMenu->PageSpacing(), 0.0f));
    EXPECT_EQ(ChosenLook(), 1);
    world.RunFor(0.7f);
    EXPECT_EQ(OnScreen(), std::vector<int>{1});
    EXPECT_EQ(played, Names{"Popup"}) << "one sound for one opening";
    // The second sound in the final check comes from this press. A button bound twice would choose
    // the tab twice and add a third.
    tabMenu->tabs[0].button->Press();
    world.RunFor(0.7f);
    EXPECT_EQ(OnScreen(), std::vector<int>{0}) << "the buttons were bound once, in the first frame";
    EXPECT_EQ(played, (Names{"Popup", "Popup"}));
}

} // namespace
