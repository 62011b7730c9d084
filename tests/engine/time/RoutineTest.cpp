/*
 * Exercises routines, the coroutines a component starts and the world resumes frame by frame. Each
 * test builds its own World and adds a component whose coroutine bodies leave a trace in its
 * fields. It then starts routines, steps frames of 1/60 s and compares the trace with what should
 * have run by then. The later tests end routines early, by stopping them, deactivating the object
 * or destroying it, and cover hooks invoked by name after a delay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// Counts live instances through a pointer, so a test can tell when a suspended coroutine frame is
// torn down. A copy would skip the increment but still run the decrement, so use it only as a
// plain local.
struct Alive {
    int* count;
    explicit Alive(int* c) : count(c) { ++*count; }
    ~Alive() { --*count; }
};

class Runner : public Component {
public:
    std::vector<std::string> steps;
    std::vector<std::int64_t> frames;
    int liveLocals = 0;

    // The label is taken by value because the coroutine frame then owns the text; a reference to
    // the caller's temporary would dangle after the wait.
    Routine WaitThenNote(float seconds, std::string label) {
        steps.push_back(label + ":begin");
        co_await WaitSeconds{seconds};
        steps.push_back(label + ":end");
        frames.push_back(GetWorld().GetTime().FrameCount());
    }
    Routine HoldsALocal() {
        // The loop has no exit, so this local's destructor runs only when the suspended frame
        // itself is destroyed.
        Alive local(&liveLocals);
        while (true) co_await NextFrame{};
    }
    Routine RealWait(float seconds) {
        co_await WaitRealSeconds{seconds};
        steps.push_back("real");
    }
    Routine Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            frames.push_back(GetWorld().GetTime().FrameCount());
            co_await NextFrame{};
        }
    }
};

} // namespace

TEST(Routine, StartingRunsTheBodyAtOnceUpToItsFirstWait) {
    World world;
    auto& r = world.CreateObject("r").AddComponent<Runner>();
    r.StartRoutine(r.WaitThenNote(1.0f, "a"));
    EXPECT_EQ(r.steps, (std::vector<std::string>{"a:begin"}));
}

TEST(Routine, WaitsResumeAtTheFirstFrameAtWhichEnoughTimeHasPassed) {
    // At 60 fps, frame k+n has seen n/60 s after a wait started in frame k.
    struct Case {
        float seconds;
        int framesLater;
    };
    // The count is seconds times 60, rounded up and at least one: 0.67 s is 40.2 frames, so 41,
    // and a zero wait still gives up one frame.
    const Case cases[] = {{0.0f, 1}, {0.001f, 1}, {1.0f / 60, 1}, {0.1f, 6}, {0.5f, 30}, {0.67f, 41}, {2.0f, 120}};
    for (const Case& c : cases) {
        World world;
        auto& r = world.CreateObject("r").AddComponent<Runner>();
        world.Step(Frame); // frame 1
        r.StartRoutine(r.WaitThenNote(c.seconds, "w"));
        // The five spare frames let a late resume show as a wrong frame number, and a second
        // resume as an extra entry.
        world.RunFrames(c.framesLater + 5);
        ASSERT_EQ(r.frames.size(), 1u) << c.seconds;
        EXPECT_EQ(r.frames[0], 1 + c.framesLater) << c.seconds;
    }
}

TEST(Routine, OneFrameWaitsResumeOncePerFrame) {
    World world;
    auto& r = world.CreateObject("r").AddComponent<Runner>();
    world.Step(Frame);
    r.StartRoutine(r.Ticks(3));
    world.RunFrames(5);
    EXPECT_EQ(r.frames, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST(Routine, SeveralPendingWaitsOfOneOwnerEachRunOnce) {
    World world;
    auto& r = world.CreateObject("r").AddComponent<Runner>();
    r.StartRoutine(r.WaitThenNote(0.2f, "x"));
    r.StartRoutine(r.WaitThenNote(0.1f, "y"));
    r.StartRoutine(r.WaitThenNote(0.1f, "z"));
    world.RunFrames(60);
    // The 0.1 s waits end at frame 6 and the 0.2 s wait at frame 12. y and z fall due together and
    // resume in the order they were started.
    EXPECT_EQ(r.steps, (std::vector<std::string>{"x:begin", "y:begin", "z:begin", "y:end", "z:end", "x:end"}));
}

TEST(Routine, RoutinesAreDroppedWithTheirOwnerAndFreeTheirFrames) {
    World world;
    auto& o = world.CreateObject("r");
    auto& r = o.AddComponent<Runner>();
    int liveLocals = 0;
    r.StartRoutine(r.HoldsALocal());
    r.StartRoutine(r.WaitThenNote(0.1f, "late"));
    world.RunFrames(2);
    EXPECT_EQ(r.liveLocals, 1);
    (void)liveLocals;
    // HoldsALocal's frame points into the component through Alive, so it must be destroyed while
    // liveLocals still exists.
    world.Destroy(&o);
    world.RunFrames(20); // a resumed routine would write into freed memory (caught by the sanitizer run)
    EXPECT_EQ(world.Routines().RunningCount(), 0);
}

TEST(Routine, DeactivatingTheObjectStopsItsRoutines) {
    World world;
    auto& o = world.CreateObject("r");
    auto& r = o.AddComponent<Runner>();
    r.StartRoutine(r.HoldsALocal());
    r.StartRoutine(r.WaitThenNote(0.1f, "w"));
    world.Step(Frame);
    o.SetActive(false);
    // No frame is stepped in between: the coroutine frames have to go inside SetActive itself.
    EXPECT_EQ(r.liveLocals, 0);
    o.SetActive(true);
    world.RunFrames(20);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"w:begin"}));
    // An inactive object refuses new routines with a message.
    o.SetActive(false);
    LogCapture log;
    EXPECT_FALSE(r.StartRoutine(r.WaitThenNote(0.1f, "x")).IsRunning());
    EXPECT_TRUE(log.Contains("inactive"));
}

TEST(Routine, StopEndsOneRoutineAndLeavesTheOthers) {
    World world;
    auto& r = world.CreateObject("r").AddComponent<Runner>();
    auto a = r.StartRoutine(r.WaitThenNote(0.1f, "a"));
    r.StartRoutine(r.WaitThenNote(0.1f, "b"));
    EXPECT_TRUE(a.IsRunning());
    r.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    world.RunFrames(10);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"a:begin", "b:begin", "b:end"}));
}

TEST(Routine, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    World world;
    auto& r = world.CreateObject("r").AddComponent<Runner>();
    world.GetTime().SetTimeScale(0.0f);
    r.StartRoutine(r.WaitThenNote(0.1f, "game"));
    r.StartRoutine(r.RealWait(0.1f));
    world.RunFrames(10);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"game:begin", "real"}));
    // No game time has passed so far. At double speed three frames give 3 * 2/60 = 0.1 s, just
    // enough for the wait.
    world.GetTime().SetTimeScale(2.0f);
    world.RunFrames(3);
    EXPECT_EQ(r.steps.back(), "game:end");
}

TEST(Routine, NamedHookRunsAfterItsDelayAndCanBeCancelled) {
    World world;
    auto& r = world.CreateObject("r").AddComponent<Runner>();
    int calls = 0;
    r.DefineHook("Ping", [&] { ++calls; });
    r.Invoke("Ping", 0.5f);
    EXPECT_TRUE(r.IsInvoking("Ping"));
    // Half a second is 30 frames, so the hook must stay silent for 29 and fire on the next.
    world.RunFrames(29);
    EXPECT_EQ(calls, 0);
    world.Step(Frame);
    EXPECT_EQ(calls, 1);
    r.Invoke("Ping", 0.1f);
    r.CancelInvoke("Ping");
    world.RunFrames(20);
    EXPECT_EQ(calls, 1);
    LogCapture log;
    r.Invoke("Missing", 0.1f);
    EXPECT_TRUE(log.Contains("no hook named Missing"));
}

TEST(Routine, ReferencesReadEmptyAfterAWaitWhenTheirObjectWentMeanwhile) {
    World world;
    class Watcher : public Component {
    public:
        bool sawEmpty = false;
        Routine Watch(Ref<GameObject> other) {
            co_await WaitSeconds{0.1f};
            sawEmpty = !other;
        }
    };
    auto& w = world.CreateObject("w").AddComponent<Watcher>();
    auto& victim = world.CreateObject("victim");
    w.StartRoutine(w.Watch(&victim));
    world.Destroy(&victim);
    world.RunFrames(10);
    // The flag starts false, so true proves both that the routine resumed and that its reference
    // read empty.
    EXPECT_TRUE(w.sawEmpty);
}
