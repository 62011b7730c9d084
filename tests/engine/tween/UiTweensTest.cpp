/*
 * Runs UI tweens inside a real World and checks the tweened fields after a counted number of
 * frames. Each test sets start values, starts its tweens, advances the world and compares the
 * fields part-way and again once the durations have passed. Moving values are checked with a
 * tolerance or a bound, but end values are compared exactly, so a tween has to land on its target
 * and not merely near it.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "TweenTestSupport.h"

using namespace Engine;
using namespace TweenTest;

TEST(UiTweens, FieldOfViewFollowsItsEaseToTheExactEnd) {
    World world;
    auto& camera = world.CreateObject("camera").AddComponent<Camera>();
    camera.fieldOfView = 13.0f;
    bool done = false;
    Tweens::FieldOfView(camera, 15.0f, 1.2f).SetEase(Ease::InOutSine).OnComplete([&] { done = true; });
    // A frame is 1/60 s, so 36 frames are 0.6 s of the 1.2 s; half of the way from 13 to 15 is 14.
    world.RunFrames(36); // half way: InOutSine is at one half
    EXPECT_NEAR(camera.fieldOfView, 14.0f, 1e-4f);
    world.RunFrames(36);
    EXPECT_TRUE(done);
    EXPECT_EQ(camera.fieldOfView, 15.0f);
}

TEST(UiTweens, FadesDriveTheGroupAlphaOrOnlyTheAlphaOfAGraphic) {
    World world;
    auto& panel = world.CreateObject("panel");
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& icon = world.CreateObject("icon", &panel).AddComponent<Image>();
    icon.color = {0.2f, 0.4f, 0.6f, 1.0f};
    Tweens::Fade(group, 0.0f, 0.6f);
    Tweens::Fade(icon, 0.5f, 0.6f).SetEase(Ease::Linear);
    world.RunFrames(18);
    EXPECT_NEAR(group.alpha, 0.25f, 1e-4f); // ease-out quad at half time: three quarters done
    EXPECT_NEAR(icon.color.a, 0.75f, 1e-4f);
    world.RunFrames(18);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(icon.color, glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST(UiTweens, AnchoredPositionMovesAsAWholeOrOneAxisAtATime) {
    World world;
    auto& page = world.CreateObject("page").AddComponent<RectTransform>();
    auto& ribbon = world.CreateObject("ribbon").AddComponent<RectTransform>();
    page.anchoredPosition = {-2160, 0};
    ribbon.anchoredPosition = {30, 250};
    Tweens::AnchorPos(page, {0, 40}, 0.3f);
    Tweens::AnchorPosY(ribbon, 0.0f, 0.5f).SetEase(Ease::Spring).SetRealTime();
    Tweens::AnchorPosX(ribbon, 60.0f, 0.1f);
    world.GetTime().SetTimeScale(0.0f); // the ribbon's y runs on real time
    // 15 frames are 0.25 s of real time, half of y's duration, while the two scaled tweens must
    // not move at all.
    world.RunFrames(15);
    EXPECT_EQ(page.anchoredPosition, glm::vec2(-2160, 0));
    EXPECT_EQ(ribbon.anchoredPosition.x, 30.0f);
    EXPECT_LT(ribbon.anchoredPosition.y, 0.0f); // the spring has run past its end
    world.GetTime().SetTimeScale(1.0f);
    // 18 frames are 0.3 s: exactly the page's duration, and more than x (0.1 s) and the rest of y
    // (0.25 s) need.
    world.RunFrames(18);
    EXPECT_EQ(page.anchoredPosition, glm::vec2(0, 40));
    EXPECT_EQ(ribbon.anchoredPosition, glm::vec2(60, 0));
}
