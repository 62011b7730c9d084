/*
 * Checks the entrance animation of the level-complete screen by stepping a world frame by frame
 * and reading positions and scales. The fixture builds a small screen, hands its parts to the
 * animator and runs one frame; after that the animation starts either through the UI manager's
 * level-complete event or by a direct call. The ribbon drops in first, then the title, the earned
 * stars and the next button grow from zero scale. Timing is judged by the moment an element's
 * scale first rises above zero, so frames have to be stepped singly while it is measured.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/UIAnimator.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiTestKit.h"

using UISystems::UIAnimator;
using namespace UiKit;

namespace {

const glm::vec2 RibbonRest{0.0f, 700.0f};

// A level-complete screen: ribbon, title, `slots` star slots each holding a star, next button.
class UIAnimatorTest : public ProcessTest {
protected:
    // Builds the screen and runs a frame so that the animator is listening before an event is
    // raised. Star pointers are appended to starObjects, so a test that calls this again has to
    // clear the list first.
    void Make(int slots) {
        world.Build([&] {
            Engine::GameObject& root = world.CreateObject("LEVELCOMPLETE");
            root.AddComponent<Engine::Canvas>();
            ribbon = &Rect(root, "Ribbon");
            ribbon->anchoredPosition = RibbonRest;
            title = &Rect(root, "Title");
            Engine::RectTransform& stars = Rect(root, "Stars");
            for (int i = 0; i < slots; ++i) {
                Engine::GameObject& slot = Rect(stars.GetGameObject(), "Slot" + std::to_string(i)).GetGameObject();
                starObjects.push_back(&Rect(slot, "Star").GetGameObject());
                Rect(slot, "Shine"); // a second child: only the first one is the star
            }
            button = &Rect(root, "NextLevelButton");
            animator = &root.AddComponent<UIAnimator>();
            animator->topRibbon = ribbon;
            animator->levelCompleteTextContainer = title;
            animator->starsContainer = &stars;
            animator->nextButton = button;
        });
        world.Step(Frame);
    }
    Engine::RectTransform& Rect(Engine::GameObject& parent, const std::string& name) {
        return world.CreateObject(name, &parent).AddComponent<Engine::RectTransform>();
    }
    // The x axis stands for the whole scale here; the full vector is compared once, at the end of
    // the entrance test.
    static float ScaleOf(const Engine::GameObject& object) { return object.LocalScale().x; }

    // Runs `seconds` and notes when each named element first grows past zero.
    std::map<std::string, double> GrowthStarts(double seconds) {
        std::map<std::string, double> starts;
        const double begin = world.GetTime().GameTime();
        auto note = [&](const std::string& name, const Engine::GameObject& object) {
            // The count check keeps the first time; without it, later frames would overwrite the
            // start with the latest moment.
            if (!starts.count(name) && ScaleOf(object) > 0.0f) starts[name] = world.GetTime().GameTime() - begin;
        };
        while (world.GetTime().GameTime() - begin < seconds) {
            world.Step(Frame);
            note("title", title->GetGameObject());
            for (size_t i = 0; i < starObjects.size(); ++i) note("star" + std::to_string(i), *starObjects[i]);
            note("button", button->GetGameObject());
        }
        return starts;
    }

    Engine::World world;
    UIAnimator* animator = nullptr;
    Engine::RectTransform* ribbon = nullptr;
    Engine::RectTransform* title = nullptr;
    Engine::RectTransform* button = nullptr;
    std::vector<Engine::GameObject*> starObjects;
};

TEST_F(UIAnimatorTest, TheLevelCompleteEventRunsTheEntranceInItsOrder) {
    Make(3);
    UISystems::UIManager::onLevelCompleteSet.Raise(3);
    // The rest position is y = 700, so the ribbon must stand at y = 950 as soon as the event
    // returns, before another frame runs.
    EXPECT_EQ(ribbon->anchoredPosition, RibbonRest + glm::vec2(0.0f, 250.0f)) << "the ribbon starts above its place";
    EXPECT_EQ(ScaleOf(title->GetGameObject()), 0.0f);
    EXPECT_EQ(ScaleOf(button->GetGameObject()), 0.0f);
    for (auto* star : starObjects) EXPECT_EQ(ScaleOf(*star), 0.0f);

    // The ribbon springs into place: past it, then back on it by 0.5 s.
    float lowest = ribbon->anchoredPosition.y;
    // These 30 frames make up the first 0.5 s, which is why the start times below are counted from
    // there.
    for (int i = 0; i < 30; ++i) {
        world.Step(Frame);
        lowest = std::min(lowest, ribbon->anchoredPosition.y);
    }
    EXPECT_LT(lowest, RibbonRest.y) << "a spring overshoots";
    EXPECT_NEAR(ribbon->anchoredPosition.y, RibbonRest.y, 1e-3f);

    const std::map<std::string, double> starts = GrowthStarts(2.0);
    // Measured from 0.5 s on: the title at once, the stars 0.3, 0.5 and 0.7 s later, the button
    // after all of them: 0.5 + 0.3 + 3 x 0.2 = 1.4 s after the event.
    const std::map<std::string, double> expected{
        {"title", 0.0}, {"star0", 0.3}, {"star1", 0.5}, {"star2", 0.7}, {"button", 0.9}};
    for (const auto& [name, at] : expected) {
        ASSERT_TRUE(starts.count(name)) << name;
        // Growth is seen only at frame ends, so a start may be noted a little late; the margin of
        // two and a half frames allows for that.
        EXPECT_NEAR(starts.at(name), at, 2.5 * Frame) << name;
    }
    for (Engine::GameObject* object : {&title->GetGameObject(), starObjects[0], starObjects[2], &button->GetGameObject()})
        EXPECT_EQ(object->LocalScale(), glm::vec3(1.0f, 1.0f, 0.0f)) << object->name;
    for (auto* slot : {starObjects[0]->Parent(), starObjects[1]->Parent()})
        EXPECT_EQ(slot->LocalScale(), glm::vec3(1.0f)) << "the slots themselves stay as they are";
}

TEST_F(UIAnimatorTest, OnlyTheEarnedStarsShowAndMissingSlotsDoNotStopTheSequence) {
    struct Case {
        int slots;
        int stars;
        int shown;
    };
    // One and no earned stars out of three slots, then three stars for two slots: the third star
    // has no slot, two show, and the button must still arrive.
    for (const Case c : {Case{3, 1, 1}, Case{3, 0, 0}, Case{2, 3, 2}}) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots, " + std::to_string(c.stars) + " stars");
        ResetAll();
        // The pointers belong to the previous case's screen, and Make appends to the list.
        starObjects.clear();
        Make(c.slots);
        animator->StartLevelCompleteAnimation(c.stars);
        world.RunFor(3.0);
        for (int i = 0; i < c.slots; ++i)
            EXPECT_EQ(ScaleOf(*starObjects[static_cast<size_t>(i)]), i < c.shown ? 1.0f : 0.0f) << "star " << i;
        EXPECT_EQ(ScaleOf(button->GetGameObject()), 1.0f);
        world.Destroy(&animator->GetGameObject());
        world.Step(Frame);
    }
}

TEST_F(UIAnimatorTest, StartedAgainMidWayItDropsTheRibbonFromItsRestingPlace) {
    Make(3);
    animator->StartLevelCompleteAnimation(3);
    // At 0.2 s the ribbon is still on its way, so a restart that took the current position as the
    // resting place would miss both 950 and the final 700.
    world.RunFor(0.2);
    animator->StartLevelCompleteAnimation(3);
    EXPECT_EQ(ribbon->anchoredPosition, RibbonRest + glm::vec2(0.0f, 250.0f));
    world.RunFor(2.0);
    EXPECT_NEAR(ribbon->anchoredPosition.y, RibbonRest.y, 1e-3f);
    EXPECT_EQ(ScaleOf(button->GetGameObject()), 1.0f);
}

TEST_F(UIAnimatorTest, ADestroyedAnimatorNoLongerListens) {
    Make(3);
    world.Destroy(&animator->GetGameObject());
    world.Step(Frame);
    // Checked before raising, so a handler left behind is reported here rather than by a call into
    // a destroyed object.
    EXPECT_FALSE(UISystems::UIManager::onLevelCompleteSet.HasListeners());
    UISystems::UIManager::onLevelCompleteSet.Raise(3); // nothing left to run; must not touch freed objects
}

} // namespace
