/*
 * Follows the entrance of an interface element through simulated time, in its two forms: growing
 * in place from scale 0, or rising from below the screen. PlayShowAnim puts the element out of
 * view at once, waits for the delay, overshoots the resting state and settles on it. The tests
 * sample scale and anchored position at chosen moments, and also cover slowed game time, a
 * restart, destruction and a bad setting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopOut.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/UiTestKit.h"

using Sortwell::PopOut;
using namespace UiKit;

namespace {

class PopOutTest : public ProcessTest {
protected:
    // An element resting at anchored (40, 100), its fields set as the scene would set them.
    PopOut& Make(bool inplace, float delay) {
        // No step runs after Build, so the tests see the state the element has from creation,
        // before any frame has passed.
        PopOut* popOut = nullptr;
        world.Build([&] {
            Engine::GameObject& object = world.CreateObject("Element");
            object.AddComponent<Engine::RectTransform>().anchoredPosition = {40.0f, 100.0f};
            popOut = &object.AddComponent<PopOut>();
            popOut->inplace = inplace;
            popOut->delay = delay;
        });
        return *popOut;
    }
    float Scale(PopOut& p) const { return p.GetGameObject().LocalScale().x; }
    glm::vec2 Anchored(PopOut& p) const { return p.GetComponent<Engine::RectTransform>()->anchoredPosition; }
    float ScreenHeight() const { return static_cast<float>(world.ScreenHeight()); }

    Engine::World world;
};

TEST_F(PopOutTest, AnInPlaceElementWaitsItsDelayThenOvershootsAndSettles) {
    PopOut& p = Make(true, 0.25f);
    EXPECT_EQ(Scale(p), 0.0f) << "hidden from creation";
    // The resting position is recorded for rising elements only; one that grows in place never
    // moves and leaves this at zero.
    EXPECT_EQ(p.oldPos, glm::vec2(0.0f));

    p.PlayShowAnim();
    world.RunFor(0.2);
    EXPECT_EQ(Scale(p), 0.0f) << "out of view during the delay";
    world.RunFor(0.07);
    // At 0.27 s the delay is just over. Growth does not start from 0 but from 1 / 1.2, about
    // 0.833, so the element appears almost at full size.
    EXPECT_GE(Scale(p), 1.0f / 1.2f - 1e-4f);
    // Reaches 0.72 s, close to the end of the growth that runs from 0.25 s to 0.75 s, hence the
    // wider tolerance on 1.2.
    world.RunFor(0.45);
    EXPECT_NEAR(Scale(p), 1.2f, 0.02f) << "overshoot at the end of the half-second growth";
    world.RunFor(0.55);
    EXPECT_NEAR(Scale(p), 1.0f, 1e-4f);
}

TEST_F(PopOutTest, ARisingElementComesUpFromBelowTheScreenOvershootsAndDropsBack) {
    PopOut& p = Make(false, 0.0f);
    EXPECT_EQ(p.oldPos, glm::vec2(40.0f, 100.0f));
    EXPECT_EQ(Scale(p), 1.0f);

    p.PlayShowAnim();
    EXPECT_EQ(Anchored(p), glm::vec2(40.0f, -1.5f * ScreenHeight()));
    float highest = Anchored(p).y;
    // Stepping by single frames catches the peak, which a single longer run would hide. With a
    // screen 1920 high the element starts at -2880, peaks near 313.3 and ends at 100.
    for (int i = 0; i < 45; ++i) { // 0.75 s: the 0.4 s rise and the 0.3 s drop back
        world.Step(Frame);
        highest = std::max(highest, Anchored(p).y);
    }
    EXPECT_NEAR(highest, 100.0f + ScreenHeight() / 9.0f, 1e-3f) << "overshoots by a ninth of the screen";
    EXPECT_NEAR(Anchored(p).y, 100.0f, 1e-3f);
    EXPECT_EQ(Anchored(p).x, 40.0f);
}

TEST_F(PopOutTest, TheRiseRunsOnRealTimeSoASlowedGameStillShowsItsScreens) {
    PopOut& p = Make(false, 0.0f);
    world.GetTime().SetTimeScale(0.25f);
    p.PlayShowAnim();
    // At a quarter of the speed this is 0.2 s of game time, too short for the 0.4 s rise, so
    // reaching the resting height shows that real time is used.
    for (int i = 0; i < 48; ++i) world.Step(Frame); // 0.8 s of real time
    EXPECT_NEAR(Anchored(p).y, 100.0f, 1e-3f);
}

TEST_F(PopOutTest, ShowingAgainMidEntranceStartsOverFromOutOfView) {
    for (bool inplace : {true, false}) {
        SCOPED_TRACE(inplace ? "in place" : "rising");
        PopOut& p = Make(inplace, 0.25f);
        p.PlayShowAnim();
        world.RunFor(0.5); // half-way through the first entrance
        p.PlayShowAnim();
        const float startScale = inplace ? 0.0f : 1.0f;
        // An element that grows in place keeps its height of 100 throughout and hides by scale
        // alone, while a rising one keeps scale 1 and hides by position.
        const float startY = inplace ? 100.0f : -1.5f * ScreenHeight();
        EXPECT_EQ(Scale(p), startScale);
        EXPECT_EQ(Anchored(p).y, startY);
        // The first entrance no longer moves it: it stays out of view for the whole new delay.
        world.RunFor(0.2);
        EXPECT_EQ(Scale(p), startScale);
        EXPECT_EQ(Anchored(p).y, startY);
        world.RunFor(1.5);
        EXPECT_NEAR(Scale(p), 1.0f, 1e-4f);
        EXPECT_NEAR(Anchored(p).y, 100.0f, 1e-3f);
        world.Destroy(&p.GetGameObject());
        world.Step(Frame);
    }
}

TEST_F(PopOutTest, ADestroyedElementEndsItsEntranceQuietly) {
    PopOut& p = Make(true, 0.1f);
    p.PlayShowAnim();
    world.RunFor(0.3);
    world.Destroy(&p.GetGameObject());
    world.RunFor(1.5);
    SUCCEED() << "nothing of the entrance outlives the element";
}

TEST_F(PopOutTest, UnusableOvershootSettingsAreReportedAndIgnored) {
    // Capturing starts before Build because the bad threshold is reported while the element is
    // created, before any frame or PlayShowAnim call.
    Engine::LogCapture log;
    PopOut* p = nullptr;
    world.Build([&] {
        Engine::GameObject& object = world.CreateObject("Broken");
        object.AddComponent<Engine::RectTransform>();
        p = &object.AddComponent<PopOut>();
        p->inplace = true;
        p->threshold = 0.0f;
    });
    EXPECT_TRUE(log.Contains("threshold"));
    EXPECT_TRUE(log.Contains("Broken"));
    p->PlayShowAnim();
    world.RunFor(1.1);
    EXPECT_NEAR(Scale(*p), 1.0f, 1e-4f);
}

} // namespace
