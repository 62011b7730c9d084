/*
 * Checks the helpers that format amounts and fade canvas groups in and out. The group tests share
 * a fixture with its own world: they call EnableCG, DisableCG or HideAllCGs and then run the world
 * forward, because opacity moves only as time passes. The last test follows a show down to the
 * entrances and animations beneath the group.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopOut.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/Utils.h"
#include "game/ui/UiTestKit.h"

using UISystems::Utils;
using namespace UiKit;

namespace {

// Digits are grouped in threes from the right with inner zeros kept, so 1005 gives "1 005".
// Negative amounts stay ungrouped, and INT_MIN, which has no positive counterpart in int, must
// also survive.
TEST(FormatAmountString, GroupsThousandsWithASpace) {
    const struct {
        int amount;
        const char* text;
    } cases[] = {
        {INT_MIN, "-2147483648"}, {-1000, "-1000"}, {-5, "-5"},          {0, "0"},
        {7, "7"},                 {999, "999"},     {1000, "1 000"},      {1005, "1 005"},
        {12345, "12 345"},        {100000, "100 000"}, {123456, "123 456"}, {999999, "999 999"},
        // Balances of a million and more keep the grouping instead of leaving the labels blank.
        {1000000, "1 000 000"},   {1234567, "1 234 567"}, {INT_MAX, "2 147 483 647"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utils::FormatAmountString(c.amount), c.text) << c.amount;
}

class ScreenGroupTest : public ProcessTest {
protected:
    Engine::CanvasGroup& MakeGroup(const std::string& name) {
        Engine::GameObject& object = world.CreateObject(name);
        object.AddComponent<Engine::RectTransform>();
        return object.AddComponent<Engine::CanvasGroup>();
    }
    Sortwell::PopOut& AddPopOut(Engine::GameObject& parent, const std::string& name) {
        Sortwell::PopOut* popOut = nullptr;
        // The build lets inplace be set before the component comes up.
        world.Build([&] {
            Engine::GameObject& object = world.CreateObject(name, &parent);
            object.AddComponent<Engine::RectTransform>();
            popOut = &object.AddComponent<Sortwell::PopOut>();
            popOut->inplace = true;
        });
        return *popOut;
    }

    Engine::World world;
};

TEST_F(ScreenGroupTest, EnableAndDisableFadeOverSixTenthsAndGateThePointerAtOnce) {
    Engine::CanvasGroup& group = MakeGroup("Menu");
    // Starts fully hidden, so that the fade has its whole range to cover.
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksPointer = false;

    Utils::EnableCG(group);
    EXPECT_TRUE(group.interactable);
    EXPECT_TRUE(group.blocksPointer);
    // Half of the 0.6 second fade, where a linear one would be near 0.5. The next 0.35 seconds
    // bring the total to 0.65, just past the end.
    world.RunFor(0.3);
    EXPECT_GT(group.alpha, 0.5f) << "ease-out: past half way at half time";
    EXPECT_LT(group.alpha, 1.0f);
    world.RunFor(0.35);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);

    Utils::DisableCG(group);
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(group.blocksPointer);
    world.RunFor(0.65);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    // Hiding works through opacity and the pointer flags only; the object itself stays active.
    EXPECT_TRUE(group.GetGameObject().IsActiveSelf());
}

TEST_F(ScreenGroupTest, HideAllShowsOnlyTheChosenGroupAndNullHidesEveryGroup) {
    Engine::CanvasGroup& a = MakeGroup("A");
    Engine::CanvasGroup& b = MakeGroup("B");
    Engine::CanvasGroup& c = MakeGroup("C");
    // A missing entry (a group the scene did not set) is skipped.
    std::vector<Engine::Ref<Engine::CanvasGroup>> groups = {&a, nullptr, &b, &c};

    Utils::HideAllCGs(groups, &b);
    world.RunFor(0.7);
    // The comparison is exact, so the fades must land on their end values within 0.7 seconds.
    EXPECT_EQ(std::vector<float>({a.alpha, b.alpha, c.alpha}), std::vector<float>({0.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(b.interactable);
    EXPECT_FALSE(a.interactable);

    Utils::HideAllCGs(groups, nullptr);
    world.RunFor(0.7);
    EXPECT_EQ(std::vector<float>({a.alpha, b.alpha, c.alpha}), std::vector<float>({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(b.interactable);
}

TEST_F(ScreenGroupTest, ShowingAGroupReplaysTheEntrancesAndAnimationsOfItsActiveElements) {
    Engine::CanvasGroup& group = MakeGroup("Menu");
    Engine::GameObject& root = group.GetGameObject();
    Sortwell::PopOut& shown = AddPopOut(root, "Title");
    Engine::GameObject& hiddenBranch = world.CreateObject("Hidden", &root);
    Sortwell::PopOut& hidden = AddPopOut(hiddenBranch, "Badge");
    // Only the parent is switched off, so Badge is inactive through its hierarchy and not by its
    // own flag.
    hiddenBranch.SetActive(false);
    // This sits on the group's own object while the pop-outs are below it, so a show has to reach
    // both.
    auto& animation = root.AddComponent<Engine::TweenAnimation>();
    animation.kind = Engine::TweenAnimationKind::Scale;
    animation.endValue = glm::vec3(2.0f);
    animation.duration = 0.2f;
    world.Step(Frame);

    EXPECT_EQ(shown.GetGameObject().LocalScale(), glm::vec3(0.0f)) << "hidden until first shown";
    Utils::EnableCG(group);
    // Checked before time runs, as the animation lasts just 0.2 seconds and the next run is 1.1.
    EXPECT_TRUE(animation.IsPlaying());
    world.RunFor(1.1);
    EXPECT_NEAR(shown.GetGameObject().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(hidden.GetGameObject().LocalScale(), glm::vec3(0.0f)) << "inactive elements are not replayed";

    // Shown again: the entrance starts over from scale 0.
    Utils::HideAllCGs({&group}, &group);
    // Read without stepping the world: the reset to 0 happens inside the call, even though the
    // group was already shown.
    EXPECT_EQ(shown.GetGameObject().LocalScale(), glm::vec3(0.0f));
}

} // namespace
