/*
 * Checks a component that holds the settings of one tween and plays it on request, or by itself
 * when autoplay is set. The tests fill in its fields, directly or through a template, before the
 * tween starts, then step the World and compare rotation, position or alpha with values worked out
 * for that frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/LogCapture.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "TweenTestSupport.h"

using namespace Engine;
using namespace TweenTest;

namespace {

// A tray lid hinged on its parent, shut by an authored quarter turn.
Template LidTemplate(bool isAutoPlay) {
    // isAutoPlay is captured by value because the Template outlives this call. The function
    // returns the hinge, which is the root, so callers reach the animation through its child.
    return Template("Lid", [isAutoPlay](World& world, GameObject* parent) -> GameObject& {
        auto& hinge = world.CreateObject("Hinge", parent);
        auto& lid = world.CreateObject("Lid", &hinge);
        auto& animation = lid.AddComponent<TweenAnimation>();
        animation.kind = TweenAnimationKind::LocalRotate;
        animation.endValue = {0, 0, -90};
        animation.duration = 0.3f;
        animation.delay = 0.1f;
        animation.ease = Ease::Linear;
        animation.IsAutoPlay = isAutoPlay;
        return hinge;
    });
}

float AngleTo(const glm::quat& a, const glm::vec3& euler) {
    // The dot product of two unit quaternions is the cosine of half the angle between them: 0.707
    // gives 45 degrees, doubled 90. abs is needed because q and -q are the same rotation.
    float d = std::abs(glm::dot(glm::normalize(a), EulerToQuat(euler)));
    // Rounding can push the dot product just over 1, where acos gives NaN, hence the min. One
    // float step below 1 already comes out as about 0.04 degrees, so the checks against 1e-2 need
    // a dot product that rounds to 1.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
}

} // namespace

TEST(TweenAnimation, PlayRunsTheAuthoredTweenAfterItsDelay) {
    World world;
    GameObject* hinge = world.Instantiate(LidTemplate(false));
    auto& animation = *hinge->GetComponentInChildren<TweenAnimation>();
    GameObject& lid = animation.GetGameObject();
    world.RunFrames(30);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(lid.LocalRotation(), glm::quat(1, 0, 0, 0));

    animation.Play();
    EXPECT_TRUE(animation.IsPlaying());
    world.RunFrames(5); // still in its 0.1 s delay
    EXPECT_EQ(lid.LocalRotation(), glm::quat(1, 0, 0, 0));
    // 15 frames are 0.25 s; less the delay, that is half of the 0.3 s turn, so -45 degrees.
    world.RunFrames(10); // 0.15 s into the turn
    EXPECT_LT(AngleTo(lid.LocalRotation(), {0, 0, -45}), 0.1f);
    world.RunFrames(9);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_LT(AngleTo(lid.LocalRotation(), {0, 0, -90}), 1e-2f);
}

TEST(TweenAnimation, PlayingAgainRestartsFromTheCurrentValue) {
    World world;
    auto& badge = world.CreateObject("badge");
    auto& animation = badge.AddComponent<TweenAnimation>();
    animation.kind = TweenAnimationKind::LocalMove;
    animation.endValue = {0, 1, 0};
    animation.duration = 0.2f;
    animation.ease = Ease::Linear;
    animation.IsRelative = true;
    animation.Play();
    world.RunFrames(6);
    EXPECT_NEAR(badge.LocalPosition().y, 0.5f, 1e-4f);
    animation.Play(); // one unit further from where it is now, over the full time again
    // From 0.5 the new end is 1.5, so half the time gives 1.0.
    world.RunFrames(6);
    EXPECT_NEAR(badge.LocalPosition().y, 1.0f, 1e-4f);
    world.RunFrames(6);
    EXPECT_NEAR(badge.LocalPosition().y, 1.5f, 1e-5f);
    EXPECT_EQ(world.Service<TweenManager>().RunningCount(), 0); // the first run was stopped
}

TEST(TweenAnimation, AutoPlayStartsBeforeTheFirstFrameAndFadesNeedSomethingToFade) {
    World world;
    GameObject* hinge = world.Instantiate(LidTemplate(true));
    world.RunFrames(24); // played in frame 1: the delay and the turn end in frame 25
    EXPECT_TRUE(hinge->GetChild(0)->GetComponent<TweenAnimation>()->IsPlaying());
    world.Step(Frame);
    EXPECT_LT(AngleTo(hinge->GetChild(0)->LocalRotation(), {0, 0, -90}), 1e-2f);

    auto& screen = world.CreateObject("screen");
    auto& group = screen.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    auto& fadeIn = screen.AddComponent<TweenAnimation>();
    fadeIn.kind = TweenAnimationKind::Fade;
    // The fade takes its end alpha from x.
    fadeIn.endValue = {1, 0, 0};
    fadeIn.duration = 0.1f;
    fadeIn.Play();
    world.RunFrames(6);
    EXPECT_EQ(group.alpha, 1.0f);

    LogCapture log;
    auto& bare = world.CreateObject("bare").AddComponent<TweenAnimation>();
    bare.kind = TweenAnimationKind::Fade;
    // The object has neither a CanvasGroup nor a Graphic, so Play logs that and starts no tween.
    bare.Play();
    EXPECT_TRUE(log.Contains("TweenAnimation on 'bare': a fade needs a CanvasGroup or a Graphic"));
    EXPECT_FALSE(bare.IsPlaying());
}
