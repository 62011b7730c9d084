/*
 * Feeds pointer events to a button and steps the world to check how its scale follows press and
 * release. A press shrinks it over 0.2 s to 0.9 and a release brings it back to 1, even when the
 * shrink is cut short. Pointer input is fed first, and frames have to run before its effect is
 * measured.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/AnimatedElement.h"

using UISystems::AnimatedElement;

namespace {

constexpr float Frame = 1.0f / 60.0f;
const glm::vec2 Centre{540.0f, 960.0f}; // the middle of the default screen

// A button in the middle of the screen that shrinks while held.
class AnimatedElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([&] {
            Engine::GameObject& canvas = world.CreateObject("Canvas");
            canvas.AddComponent<Engine::Canvas>();
            Engine::GameObject& object = world.CreateObject("PlayButton", &canvas);
            object.AddComponent<Engine::RectTransform>().sizeDelta = {400.0f, 200.0f};
            object.AddComponent<Engine::Image>();
            button = &object.AddComponent<Engine::Button>();
            button->onClick.Add([this] { ++clicks; });
            element = &object.AddComponent<AnimatedElement>();
            // Linear easing makes a halfway reading predictable: 0.1 s into the 0.2 s shrink the
            // scale is about 0.95.
            element->tweenType = Engine::Ease::Linear;
            element->duration = 0.2f;
        });
        world.Step(Frame);
    }
    float Scale() const { return element->GetGameObject().LocalScale().x; }
    Engine::Input& input() { return world.Service<Engine::Input>(); }

    Engine::World world;
    Engine::Button* button = nullptr;
    AnimatedElement* element = nullptr;
    int clicks = 0;
};

TEST_F(AnimatedElementTest, HoldingShrinksToNineTenthsAndReleasingGrowsBack) {
    input().FeedPointerDown(Centre);
    world.Step(Frame);
    world.RunFor(0.1);
    EXPECT_GT(Scale(), 0.9f);
    EXPECT_LT(Scale(), 1.0f);
    // Together with the earlier 0.1 s this passes the 0.2 s duration, so the scale can be compared
    // exactly with its end value.
    world.RunFor(0.2);
    EXPECT_EQ(element->GetGameObject().LocalScale(), glm::vec3(0.9f));

    input().FeedPointerUp(Centre);
    world.RunFor(0.3);
    EXPECT_EQ(element->GetGameObject().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(clicks, 1) << "the button under it still gets its click";
}

TEST_F(AnimatedElementTest, AReleaseBeforeTheShrinkEndsStillEndsAtFullSize) {
    // These holds stay under 0.2 s even with the extra press frame, so each release interrupts the
    // shrink. The element is reused, so a pass starts from the size the previous one ended on.
    for (float heldFor : {0.0f, 0.05f, 0.15f}) {
        SCOPED_TRACE(heldFor);
        input().FeedPointerDown(Centre);
        world.Step(Frame);
        world.RunFor(heldFor);
        input().FeedPointerUp(Centre);
        world.Step(Frame);
        float lowest = Scale();
        // Thirty frames are half a second, long enough for a shrink that survived the release to
        // pull the scale down again and be noticed.
        for (int i = 0; i < 30; ++i) {
            world.Step(Frame);
            lowest = std::min(lowest, Scale());
        }
        EXPECT_EQ(Scale(), 1.0f);
        EXPECT_GE(lowest, 0.9f);
    }
}

} // namespace
