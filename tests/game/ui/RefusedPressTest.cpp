/*
 * Checks the shake and vibration that RefusedPress::Play gives a control whose press is refused.
 * The fixture builds one control at a known resting place and steps the world frame by frame,
 * measuring how far the control strays. The tests share one rule: whatever interrupts the shake,
 * be it another refusal or the control being switched off, the control ends exactly at its resting
 * place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/haptics/NullHaptics.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/RefusedPress.h"
#include "game/ui/UiTestKit.h"

using UISystems::RefusedPress;
using namespace UiKit;

namespace {

class RefusedPressTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        haptics = &BuildVibration(world);
        world.Build([&] {
            Engine::GameObject& object = world.CreateObject("BuyButton");
            rect = &object.AddComponent<Engine::RectTransform>();
            rect->anchoredPosition = rest;
            control = &object;
        });
        world.Step(Frame);
    }
    // The farthest the control strays from its resting x over `frames` frames.
    float Widest(int frames) {
        float widest = 0.0f;
        for (int i = 0; i < frames; ++i) {
            world.Step(Frame);
            widest = std::max(widest, std::abs(rect->anchoredPosition.x - rest.x));
            // Checked each frame, since a vertical drift that came and went would not show in the
            // returned width.
            EXPECT_FLOAT_EQ(rect->anchoredPosition.y, rest.y);
        }
        return widest;
    }

    const glm::vec2 rest{-215.0f, -720.0f};
    Engine::World world;
    Engine::NullHaptics* haptics = nullptr;
    Engine::GameObject* control = nullptr;
    Engine::RectTransform* rect = nullptr;
};

TEST_F(RefusedPressTest, TheControlShakesSideToSideWithAMediumVibrationAndSettlesWhereItWas) {
    RefusedPress::Play(*control);
    ASSERT_EQ(haptics->Requests().size(), 1u);
    EXPECT_EQ(haptics->Requests()[0].kind, Engine::HapticKind::MediumImpact);
    // The four extra frames cover rounding in the division, so the shake is over when the settled
    // position is checked.
    const float widest = Widest(static_cast<int>(RefusedPress::ShakeSeconds / Frame) + 4);
    // Positions are sampled once per frame, so the true peak can fall between two samples; three
    // quarters of the distance is enough.
    EXPECT_GT(widest, RefusedPress::ShakeDistance * 0.75f);
    EXPECT_LE(widest, RefusedPress::ShakeDistance + 0.01f);
    EXPECT_EQ(rect->anchoredPosition, rest);
    EXPECT_FALSE(control->GetComponent<RefusedPress>()->IsShaking());
}

TEST_F(RefusedPressTest, RepeatedRefusalsAndAClosedScreenNeverLeaveTheControlOffItsPlace) {
    // Pressed again and again mid-shake: each one starts over from the resting place.
    for (int press = 0; press < 5; ++press) {
        RefusedPress::Play(*control);
        world.Step(Frame);
        world.Step(Frame);
    }
    EXPECT_EQ(haptics->Requests().size(), 5u);
    // Repeated refusals share one component; several would each move the same rect.
    EXPECT_EQ(control->GetComponents<RefusedPress>().size(), 1u);
    Widest(static_cast<int>(RefusedPress::ShakeSeconds / Frame) + 4);
    EXPECT_EQ(rect->anchoredPosition, rest);

    // Switched off mid-shake (the panel closed): back in place at once, and still there when
    // it is shown again.
    RefusedPress::Play(*control);
    world.Step(Frame);
    world.Step(Frame);
    // Proves the control is displaced, or the check after switching it off would pass without
    // anything being restored.
    ASSERT_NE(rect->anchoredPosition, rest);
    control->SetActive(false);
    EXPECT_EQ(rect->anchoredPosition, rest);
    world.Step(Frame);
    control->SetActive(true);
    EXPECT_EQ(Widest(30), 0.0f);
}

TEST_F(RefusedPressTest, AControlThatIsNotShownStillGivesTheVibration) {
    control->SetActive(false);
    RefusedPress::Play(*control);
    EXPECT_EQ(haptics->Requests().size(), 1u);
    control->SetActive(true);
    EXPECT_EQ(Widest(30), 0.0f);
}

} // namespace
