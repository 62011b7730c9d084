/*
 * Steps a World frame by frame and checks in which frame a tween sequence runs its items and
 * callbacks, and what happens when it is killed, loses a target or is built wrongly. The tests
 * chain tweens with Append and Join, run some frames, then compare recorded frame numbers and
 * object positions. A sequence made before the first step gets the time of frame 1, so 0.1 s ends
 * in frame 6; one made by a Hook during frame 1 counts from there and ends a frame later.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "TweenTestSupport.h"

using namespace Engine;
using namespace TweenTest;

TEST(Sequence, AHopIntoASlotLandsInTheFrameWhere067SecondsHavePassed) {
    // Rise towards the slot, jump into it, settle: 0.27 s + 0.3 s + 0.1 s.
    World world;
    auto& slot = world.CreateObject("slot");
    slot.SetPosition({4, 0, 2});
    auto& cup = world.CreateObject("cup");
    cup.SetPosition({0, 0, -2});
    std::vector<std::string> order;
    std::vector<std::int64_t> frames;
    auto note = [&](const char* what) {
        order.push_back(what);
        frames.push_back(FrameOf(world));
    };
    // The frame test keeps later updates from building further sequences. The completion callbacks
    // run long after this function has returned, so they may use only what the test body owns,
    // such as note; p, q and s are gone by then.
    cup.AddComponent<Hook>().onUpdate = [&](std::int64_t frame) {
        if (frame != 1) return;
        glm::vec3 p = cup.Position(), q = slot.Position();
        cup.SetParent(&slot, true);
        auto s = Tweens::CreateSequence(world);
        // With p = (0, 0, -2) and q = (4, 0, 2) the rise ends at (0.8, 1.7, -1.2).
        s.Append(Tweens::Move(cup, p + 0.2f * (q - p) + glm::vec3(0, 1.7f, 0), 0.27f).SetEase(Ease::InSine).OnComplete([&] {
            note("rise");
        }));
        // Ends 0.8 above the slot's origin in local space, which leaves the last tween a short
        // drop to zero.
        s.Append(Tweens::LocalJump(cup, {0, 0.8f, 0}, 5.5f, 1, 0.3f).OnComplete([&] { note("jump"); }));
        s.Append(Tweens::LocalMove(cup, {0, 0, 0}, 0.1f).OnComplete([&] { note("settle"); }));
        s.OnComplete([&] { note("landed"); });
    };
    world.RunFrames(60);
    EXPECT_EQ(order, (std::vector<std::string>{"rise", "jump", "settle", "landed"}));
    // Made in frame 1; 0.27 s have passed at frame 18, 0.57 s at 36, 0.67 s at 42.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{18, 36, 42, 42}));
    EXPECT_EQ(cup.LocalPosition(), glm::vec3(0, 0, 0));
}

TEST(Sequence, AppendWaitsForEverythingBeforeAndJoinStartsWithThePreviousItem) {
    struct Case {
        float first, joined;
        std::int64_t firstEnd, joinedEnd, lastEnd;
    };
    // At 60 frames per second 0.2 s is 12 frames, so in the first case the last item runs from 12
    // to 18. In the second it waits for the joined 0.3 s, 18 frames, and ends at 24.
    const Case cases[] = {
        {0.2f, 0.1f, 12, 6, 18}, // the joined item is shorter: the next one waits for the first
        {0.1f, 0.3f, 6, 18, 24}, // the joined item is longer: the next one waits for it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        World world;
        auto& o = world.CreateObject("o");
        std::int64_t firstEnd = 0, joinedEnd = 0, lastEnd = 0;
        Tweens::CreateSequence(world)
            .Append(Tweens::MoveX(o, 1.0f, c.first).OnComplete([&] { firstEnd = FrameOf(world); }))
            .Join(Tweens::Scale(o, 2.0f, c.joined).OnComplete([&] { joinedEnd = FrameOf(world); }))
            .Append(Tweens::MoveY(o, 1.0f, 0.1f).OnComplete([&] { lastEnd = FrameOf(world); }));
        world.RunFrames(2);
        EXPECT_GT(o.LocalScale().x, 1.0f); // the joined tween runs from the start
        EXPECT_EQ(o.Position().y, 0.0f); // the appended one has not begun
        world.RunFrames(40);
        EXPECT_EQ(firstEnd, c.firstEnd);
        EXPECT_EQ(joinedEnd, c.joinedEnd);
        EXPECT_EQ(lastEnd, c.lastEnd);
    }
}

TEST(Sequence, IntervalsAndCallbacksTakeTheirPlaceOnTheTimeline) {
    World world;
    auto& o = world.CreateObject("o");
    std::vector<std::string> order;
    std::vector<std::int64_t> frames;
    auto note = [&](const char* what) {
        order.push_back(what);
        frames.push_back(FrameOf(world));
    };
    // The delay is counted from where the move starts on the timeline, not from this call. It also
    // lengthens the sequence: "done" has to wait for this tween.
    auto joinedDelayed = Tweens::ScaleX(o, 3.0f, 0.05f).SetDelay(0.1f).OnComplete([&] { note("joined"); });
    Tweens::CreateSequence(world)
        .AppendCallback([&] { note("first"); })
        .AppendInterval(0.25f)
        .AppendCallback([&] { note("after wait"); })
        .Append(Tweens::MoveX(o, 1.0f, 0.1f).OnComplete([&] { note("move"); }))
        .Join(joinedDelayed)
        .OnComplete([&] { note("done"); });
    world.RunFrames(40);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "after wait", "move", "joined", "done"}));
    // Made before frame 1: first at once, then 0.25 s, 0.35 s, and the joined tween's delay
    // puts it at 0.35 s to 0.4 s.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 15, 21, 24, 24}));
}

TEST(Sequence, LeftoverFrameTimeCarriesIntoTheNextItem) {
    World world;
    auto& o = world.CreateObject("o");
    std::vector<std::int64_t> frames;
    auto s = Tweens::CreateSequence(world);
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f})
        s.Append(Tweens::MoveX(o, x, 0.1f).SetEase(Ease::Linear).OnComplete([&] { frames.push_back(FrameOf(world)); }));
    world.Step(0.25f); // ends the first two items and goes half way into the third
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 1}));
    EXPECT_NEAR(o.Position().x, 2.5f, 1e-4f);
    // The clock now stands at 0.5 s, past the 0.4 s the chain needs, so the last two items both
    // end in this step.
    world.Step(0.25f);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 1, 2, 2}));
    EXPECT_EQ(o.Position().x, 4.0f);
}

TEST(Sequence, ALongChainKeepsToTheClock) {
    // 200 steps of 0.0575 s (3.45 frames each): counting each step from the frame the one
    // before it ended would take 800 frames instead of 690.
    World world;
    auto& o = world.CreateObject("o");
    std::vector<std::int64_t> frames;
    auto s = Tweens::CreateSequence(world);
    // Targets alternate between 0 and 1. The first step goes from 0 to 0 and must still take its
    // full time.
    for (int k = 0; k < 200; ++k)
        s.Append(Tweens::MoveX(o, static_cast<float>(k % 2), 0.0575f).OnComplete([&] {
            frames.push_back(FrameOf(world));
        }));
    world.RunFrames(700);
    ASSERT_EQ(frames.size(), 200u);
    // Step k ends after (k + 1) * 3.45 frames, rounded up: 3.45 gives frame 4, 6.9 gives 7, 10.35
    // gives 11. Taking off 1e-3 keeps whole results such as 20 * 3.45 = 69 from being rounded up
    // to 70 by floating-point error.
    for (int k = 0; k < 200; ++k)
        EXPECT_EQ(frames[static_cast<size_t>(k)], static_cast<std::int64_t>(std::ceil((k + 1) * 3.45 - 1e-3))) << k;
    EXPECT_EQ(frames.back(), 690);
}

TEST(Sequence, ItsTweensWaitForTheirTurnAndTakeTheirStartValueThen) {
    World world;
    auto& o = world.CreateObject("o");
    auto later = Tweens::MoveY(o, 10.0f, 0.1f).SetEase(Ease::Linear);
    Tweens::CreateSequence(world).Append(Tweens::MoveX(o, 1.0f, 0.1f)).Append(later);
    world.RunFrames(3);
    EXPECT_EQ(o.Position().y, 0.0f); // it no longer runs on its own
    EXPECT_TRUE(later.IsPlaying());
    // Written while the first tween still runs. The second must start from this 5 and not from the
    // 0 that y held when it was made.
    o.SetPosition({o.Position().x, 5.0f, 0});
    world.RunFrames(4); // 0.1167 s: the second tween has run 1/60 s from y = 5
    EXPECT_NEAR(o.Position().y, 5.0f + 5.0f / 6.0f, 1e-4f);
}

TEST(Sequence, RealTimeSequencesIgnoreTheTimeScale) {
    World world;
    auto& o = world.CreateObject("o");
    bool done = false;
    world.GetTime().SetTimeScale(0.0f);
    // SetRealTime comes after the items were added and still covers them: with game time frozen,
    // the move can reach 1 only on real time.
    Tweens::CreateSequence(world)
        .Append(Tweens::MoveX(o, 1.0f, 0.1f))
        .AppendInterval(0.1f)
        .SetRealTime()
        .OnComplete([&] { done = true; });
    // The whole takes 0.2 s, 12 frames, so after 11 the move is over and the interval has one
    // frame left.
    world.RunFrames(11);
    EXPECT_FALSE(done);
    EXPECT_EQ(o.Position().x, 1.0f);
    world.Step(Frame);
    EXPECT_TRUE(done);
}

TEST(Sequence, StopsSilentlyWhenTheTargetOfAnyOfItsTweensIsDestroyed) {
    World world;
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b");
    auto& owner = world.CreateObject("owner");
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    auto s = Tweens::CreateSequence(world);
    s.Append(Tweens::MoveX(a, 1.0f, 0.2f).OnComplete(count)).AppendCallback(count).Append(Tweens::MoveX(b, 1.0f, 0.1f));
    s.OnComplete(count);
    // This sequence holds no tween and so has no target of its own; LinkTo gives it an object
    // whose destruction ends it.
    auto linked = Tweens::CreateSequence(world).AppendInterval(0.2f).AppendCallback(count).LinkTo(owner);
    world.RunFrames(2);
    world.Destroy(&b); // not yet reached by the sequence, still its target
    world.Destroy(&owner);
    world.Step(Frame);
    float heldX = a.Position().x;
    // Undisturbed, both sequences would end within these frames, so zero callbacks means they were
    // stopped and not merely late.
    world.RunFrames(30);
    EXPECT_EQ(a.Position().x, heldX);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FALSE(linked.IsPlaying());
    EXPECT_EQ(world.Service<TweenManager>().RunningCount(), 0);
}

TEST(Sequence, KillStopsItAndItsTweensWithoutCallbacks) {
    World world;
    auto& o = world.CreateObject("o");
    int callbacks = 0;
    auto inner = Tweens::MoveX(o, 1.0f, 0.1f).OnComplete([&] { ++callbacks; });
    auto s = Tweens::CreateSequence(world).Append(inner).AppendCallback([&] { ++callbacks; });
    s.OnComplete([&] { ++callbacks; });
    EXPECT_EQ(world.Service<TweenManager>().RunningCount(), 1); // the sequence counts once
    world.RunFrames(2);
    s.Kill();
    EXPECT_FALSE(inner.IsPlaying());
    world.RunFrames(20);
    EXPECT_EQ(callbacks, 0);
    EXPECT_LT(o.Position().x, 1.0f);
}

TEST(Sequence, BuildingMistakesAreReportedAndLeaveTheTweenRunningOnItsOwn) {
    World world;
    auto& o = world.CreateObject("o");
    LogCapture log;
    auto begun = Tweens::MoveX(o, 1.0f, 0.1f);
    auto playing = Tweens::CreateSequence(world).AppendInterval(1.0f);
    // Gives begun and playing a frame of time, which is what makes them unfit for building. fresh
    // and lateTween are made after it and have not begun.
    world.Step(Frame);

    auto fresh = Tweens::CreateSequence(world);
    fresh.Append(begun);
    EXPECT_TRUE(log.Contains("Sequence::Append: the tween has already begun on its own"));
    auto lateTween = Tweens::MoveY(o, 1.0f, 0.1f);
    // A refused Join does not claim the tween, so fresh can still take lateTween below.
    playing.Join(lateTween);
    EXPECT_TRUE(log.Contains("Sequence::Join: the sequence is already playing"));
    fresh.Append(Tween());
    EXPECT_TRUE(log.Contains("Sequence::Append: the tween has ended or was never made"));
    fresh.Append(lateTween);
    Tweens::CreateSequence(world).Append(lateTween);
    EXPECT_TRUE(log.Contains("the tween already belongs to a sequence"));

    world.RunFrames(10);
    EXPECT_EQ(o.Position().x, 1.0f); // the refused tween ran by itself
    EXPECT_EQ(o.Position().y, 1.0f); // the other one ran in the sequence that took it
}
