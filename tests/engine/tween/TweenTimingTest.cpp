/*
 * Pins down when a single tween begins, advances and ends, in frames of 1/60 s, and how tweens
 * behave when they share a value, lose their target or are reached through old handles. A tween
 * takes its start value when it begins, after its delay if it has one, and calls back in the frame
 * its time runs out. One made before a step gets that step's time at once; one made during a
 * frame's update or callbacks begins in that frame and moves from the next. Tweens are stepped in
 * the order they were made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "TweenTestSupport.h"

using namespace Engine;
using namespace TweenTest;

TEST(TweenTiming, BeginsInTheFrameItIsMadeWithoutMovingAndFinishesOnTheExactEnd) {
    World world;
    auto& o = world.CreateObject("o");
    std::vector<std::int64_t> completed;
    o.AddComponent<Hook>().onUpdate = [&](std::int64_t frame) {
        if (frame == 2) o.SetPosition({-6, 0, 0}); // moved just before the tween is made
        if (frame == 2)
            Tweens::Move(o, {6, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
                completed.push_back(FrameOf(world));
            });
    };
    StepTo(world, 2);
    EXPECT_FLOAT_EQ(o.Position().x, -6.0f); // captured, not yet advanced
    world.Step(Frame);
    EXPECT_NEAR(o.Position().x, -4.0f, 1e-4f); // 1/6 of the way, counted from frame 2
    StepTo(world, 7);
    // Five of the six frames have passed since frame 2: -6 + 12 * 5/6 = 4.
    EXPECT_NEAR(o.Position().x, 4.0f, 1e-4f);
    EXPECT_TRUE(completed.empty());
    world.Step(Frame); // 6 frames of 1/60 s: 0.1 s within the tolerance
    EXPECT_EQ(o.Position(), glm::vec3(6, 0, 0));
    EXPECT_EQ(completed, std::vector<std::int64_t>{8});
    world.RunFrames(10);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(world.Service<TweenManager>().RunningCount(), 0);
}

TEST(TweenTiming, DefaultEaseIsOutQuad) {
    World world;
    auto& o = world.CreateObject("o");
    Tweens::MoveX(o, 4.0f, 0.2f);
    world.RunFrames(6); // half way in time
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, and 0.75 * 4 = 3; a linear ease would give 2.
    EXPECT_NEAR(o.Position().x, 3.0f, 1e-4f);
}

TEST(TweenTiming, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    World world;
    auto& gameClock = world.CreateObject("game");
    auto& realClock = world.CreateObject("real");
    bool gameDone = false, realDone = false;
    Tweens::MoveX(gameClock, 1.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] { gameDone = true; });
    Tweens::MoveX(realClock, 1.0f, 0.1f).SetEase(Ease::Linear).SetRealTime().OnComplete([&] { realDone = true; });
    // Set after both tweens were made, so the scale has to be read while they run and not when
    // they are created.
    world.GetTime().SetTimeScale(0.0f);
    world.RunFrames(3);
    EXPECT_EQ(gameClock.Position().x, 0.0f);
    EXPECT_NEAR(realClock.Position().x, 0.5f, 1e-4f);
    world.RunFrames(3);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(gameDone);

    world.GetTime().SetTimeScale(0.5f); // now 12 frames make 0.1 s of game time
    // The game tween gained nothing in the six frozen frames, so it needs the full 12 here and is
    // one short after 11.
    world.RunFrames(11);
    EXPECT_FALSE(gameDone);
    world.Step(Frame);
    EXPECT_TRUE(gameDone);
}

TEST(TweenTiming, DelayPostponesTheCaptureOfTheStartValue) {
    World world;
    auto& o = world.CreateObject("o");
    std::int64_t completedAt = 0;
    auto tween = Tweens::MoveX(o, 10.0f, 0.1f).SetEase(Ease::Linear).SetDelay(0.05f).OnComplete([&] {
        completedAt = FrameOf(world);
    });
    world.RunFrames(2);
    EXPECT_EQ(o.Position().x, 0.0f);
    EXPECT_TRUE(tween.IsPlaying());
    o.SetPosition({4, 0, 0}); // moved during the delay: the tween starts from here
    world.Step(Frame);        // 0.05 s: the delay is over
    EXPECT_NEAR(o.Position().x, 4.0f, 1e-4f);
    world.Step(Frame);
    // One frame of six over the way that is left: 4 + (10 - 4) / 6 = 5. A start value of 0 would
    // give 1.67.
    EXPECT_NEAR(o.Position().x, 5.0f, 1e-4f);
    world.RunFrames(10);
    EXPECT_EQ(completedAt, 9); // 0.05 s + 0.1 s
    EXPECT_EQ(o.Position().x, 10.0f);
}

TEST(TweenTiming, TweensMadeInACompletionCallbackBeginAtOnceAndMoveFromTheNextFrame) {
    World world;
    auto& o = world.CreateObject("o");
    Tween second;
    std::int64_t secondDoneAt = 0;
    Tweens::MoveX(o, 1.0f, 0.1f).OnComplete([&] {
        second = Tweens::MoveY(o, 6.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] { secondDoneAt = FrameOf(world); });
    });
    auto& hook = o.AddComponent<Hook>();
    world.RunFrames(6);
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_EQ(o.Position(), glm::vec3(1, 0, 0)); // begun, not moved
    // Something else writes y before the tweens of frame 7; the second tween already holds
    // its start value, captured in frame 6, and overrides it.
    hook.onUpdate = [&](std::int64_t frame) {
        if (frame == 7) o.SetPosition({1, 3, 0});
    };
    world.Step(Frame);
    // From the captured 0 the first frame gives 6 / 6 = 1; a start value of 3 would give 3.5.
    EXPECT_NEAR(o.Position().y, 1.0f, 1e-4f);
    world.RunFrames(5);
    EXPECT_EQ(secondDoneAt, 12);
    EXPECT_EQ(o.Position(), glm::vec3(1, 6, 0));
}

TEST(TweenTiming, LaterTweensOnOneValueWinEachFrameWithoutCancellingEarlierOnes) {
    World world;
    auto& o = world.CreateObject("o");
    std::vector<std::string> done;
    Tweens::MoveX(o, 10.0f, 0.2f).SetEase(Ease::Linear).OnComplete([&] { done.push_back("long"); });
    o.AddComponent<Hook>().onUpdate = [&](std::int64_t frame) {
        // The hook runs before the tweens are stepped, and the long tween, made earlier, is
        // stepped first: it writes 10 * 3 / 12 = 2.5, and the short one then takes that as its
        // start.
        if (frame == 3)
            Tweens::MoveX(o, -10.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] { done.push_back("short"); });
    };
    StepTo(world, 3);
    EXPECT_NEAR(o.Position().x, 2.5f, 1e-4f); // the later one began from what the earlier wrote
    world.Step(Frame);
    EXPECT_NEAR(o.Position().x, 2.5f - 12.5f / 6.0f, 1e-4f);
    // In frame 9 the long tween writes 7.5 and the short one then writes its end value over it.
    StepTo(world, 9);
    EXPECT_EQ(o.Position().x, -10.0f);
    EXPECT_EQ(done, std::vector<std::string>{"short"});
    world.Step(Frame); // the earlier one is still running and takes over again
    // The long tween works from its own start value and elapsed time, not from what the object
    // holds, so x jumps from -10 to 8.33.
    EXPECT_NEAR(o.Position().x, 10.0f * 10.0f / 12.0f, 1e-4f);
    StepTo(world, 12);
    EXPECT_EQ(o.Position().x, 10.0f);
    EXPECT_EQ(done, (std::vector<std::string>{"short", "long"}));
}

TEST(TweenTiming, CallbacksOfOneFrameRunInTheOrderTheTweensWereMade) {
    World world;
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b");
    std::vector<std::string> order;
    // All four are made before the first step and end in frames 6, 3, 6 and 1. Only the two that
    // share frame 6 depend on the order of making.
    Tweens::Scale(b, 2.0f, 0.1f).OnComplete([&] { order.push_back("b 0.1"); });
    Tweens::Scale(a, 2.0f, 0.05f).OnComplete([&] { order.push_back("a 0.05"); });
    Tweens::MoveX(a, 1.0f, 0.1f).OnComplete([&] { order.push_back("a 0.1"); });
    Tweens::MoveY(b, 1.0f, 0.0f).OnComplete([&] { order.push_back("b 0"); });
    world.RunFrames(10);
    EXPECT_EQ(order, (std::vector<std::string>{"b 0", "a 0.05", "b 0.1", "a 0.1"}));
}

TEST(TweenTiming, ADestroyedTargetStopsItsTweensSilently) {
    World world;
    auto& doomed = world.CreateObject("doomed");
    auto& kept = world.CreateObject("kept");
    int callbacks = 0;
    auto moving = Tweens::Move(doomed, {5, 5, 5}, 0.5f).OnComplete([&] { ++callbacks; });
    Tweens::Move(kept, {1, 0, 0}, 0.2f).OnComplete([&] { ++callbacks; });
    // A value tween whose setter writes through a pointer to the component: after the
    // component is gone a single call would be a use after free (caught by the sanitizer).
    struct Gauge : Component {
        float level = 0;
    };
    auto& gauge = kept.AddComponent<Gauge>();
    Gauge* raw = &gauge;
    // The first argument ties this tween to the component's lifetime. The getter and setter hold
    // only a raw pointer, which cannot tell that the component is gone.
    Tweens::To<float>(gauge, [raw] { return raw->level; }, [raw](const float& v) { raw->level = v; }, 1.0f, 0.5f)
        .OnComplete([&] { ++callbacks; });

    world.RunFrames(3);
    world.Destroy(&doomed);
    // Only the component goes; its object lives on, so the move on kept must still finish.
    world.Destroy(&gauge);
    world.RunFrames(60);
    EXPECT_FALSE(moving.IsPlaying());
    EXPECT_EQ(callbacks, 1); // only the tween on the surviving object
    EXPECT_EQ(kept.Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(world.Service<TweenManager>().RunningCount(), 0);
}

TEST(TweenTiming, KillingByTargetStopsEveryTweenOnItWithoutCallbacks) {
    World world;
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b");
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    Tweens::MoveX(a, 1.0f, 0.2f).OnComplete(count);
    Tweens::Scale(a, 2.0f, 0.2f).OnComplete(count);
    auto sequence = Tweens::CreateSequence(world);
    // At the kill the sequence is still moving b and has not reached its item for a. Holding a
    // tween on a is enough for it to be stopped whole, b's part included.
    sequence.Append(Tweens::MoveY(b, 1.0f, 0.1f)).Append(Tweens::MoveY(a, 1.0f, 0.1f)).OnComplete(count);
    Tweens::MoveZ(b, 1.0f, 0.2f).OnComplete(count);
    world.RunFrames(3);
    glm::vec3 heldScale = a.LocalScale();

    EXPECT_EQ(Tweens::Kill(a), 3); // two tweens and the sequence that holds one
    EXPECT_FALSE(sequence.IsPlaying());
    EXPECT_EQ(world.Service<TweenManager>().RunningCount(), 1);
    world.RunFrames(20);
    EXPECT_EQ(callbacks, 1); // b's own tween
    EXPECT_EQ(a.LocalScale(), heldScale);
    EXPECT_EQ(Tweens::Kill(a), 0);
}

TEST(TweenTiming, HandlesAreHarmlessOnceTheTweenHasEnded) {
    LogCapture log;
    // Declared outside the block so that the handle can still be asked once its World is
    // destroyed.
    Tween fromGoneWorld;
    {
        World world;
        auto& o = world.CreateObject("o");
        Tween done = Tweens::MoveX(o, 1.0f, 0.05f);
        Tween killed = Tweens::MoveY(o, 1.0f, 0.5f);
        fromGoneWorld = Tweens::MoveZ(o, 1.0f, 5.0f);
        world.RunFrames(2);
        killed.Kill();
        float heldY = o.Position().y;
        world.RunFrames(5);
        EXPECT_EQ(o.Position().y, heldY);
        for (Tween* t : {&done, &killed}) {
            EXPECT_FALSE(t->IsPlaying());
            // One tween has run out in frame 3 and the other was killed, so these calls have
            // nothing left to act on. The handle still comes back from each setter, which lets the
            // chain go on.
            t->SetEase(Ease::InBack).SetDelay(1.0f).SetRealTime().OnComplete([] { FAIL(); }).Kill();
        }
        EXPECT_TRUE(fromGoneWorld.IsPlaying());
    }
    EXPECT_FALSE(fromGoneWorld.IsPlaying());
    fromGoneWorld.SetEase(Ease::Linear).Kill();
    Tween never;
    never.SetDelay(2.0f).OnComplete([] {}).Kill();
    EXPECT_FALSE(never.IsPlaying());
    // Ended, killed, orphaned and default-made handles take these calls in silence, whereas
    // SetEase on a tween that has begun and is still running is logged.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TweenTiming, BadSettingsAreReportedAndReplacedBySafeOnes) {
    World world;
    auto& o = world.CreateObject("o");
    LogCapture log;
    bool done = false;
    Tweens::MoveX(o, 3.0f, -1.0f).OnComplete([&] { done = true; });
    EXPECT_TRUE(log.Contains("Tweens::MoveX: the duration -1"));
    world.Step(Frame); // a zero duration ends in the frame it begins
    EXPECT_TRUE(done);
    EXPECT_EQ(o.Position().x, 3.0f);

    auto late = Tweens::MoveY(o, 1.0f, 1.0f);
    late.SetDelay(-2.0f);
    EXPECT_TRUE(log.Contains("Tween::SetDelay: the delay -2"));
    // With the bad delay replaced by zero, this step makes the tween begin, which is what SetEase
    // then complains about.
    world.Step(Frame);
    late.SetEase(Ease::Linear);
    EXPECT_TRUE(log.Contains("Tween::SetEase: the tween has already begun"));
}
