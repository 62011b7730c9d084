/*
 * Pins down the order in which the world calls components back, from Awake to OnDestroy, and how
 * events behave when their listeners go away. Probe components write their callbacks into a
 * journal, which the tests compare with the exact sequence expected. Awake and OnEnable come as
 * soon as an active object is built, Start and Update come with world steps, and destruction waits
 * for the end of a step. Objects that components point to are declared before the world, because
 * its teardown can still call into them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// Records every callback into a shared journal as "name:Callback".
class Probe : public Component {
public:
    // Note writes nothing while this is null, so callbacks that run before it is set leave no
    // trace in the journal.
    std::vector<std::string>* journal = nullptr;
    std::string label = "probe";
    // Stays at -1 until Awake runs, which sets "Awake has not run" apart from "Awake saw the
    // default 0".
    int fieldSeenAtAwake = -1;
    int field = 0;
    int updates = 0;

protected:
    void Awake() override {
        fieldSeenAtAwake = field;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(label + ":" + what);
    }
};

// Spawns a probe from inside its own Update, once.
class Spawner : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    Ref<GameObject> spawned;

protected:
    void Update() override {
        // The reference is set by the first spawn and stops later updates from spawning again, as
        // long as the child lives.
        if (spawned) return;
        journal->push_back("spawned");
        // Build holds the child's Awake back until the lambda has returned. Without it Awake could
        // run inside AddComponent, before journal and label are set, and "late:Awake" would be
        // missing from the journal.
        GetWorld().Build([&] {
            auto& o = GetWorld().CreateObject("child");
            auto& p = o.AddComponent<Probe>();
            p.journal = journal;
            p.label = "late";
            spawned = &o;
        });
    }
};

// The time step of one frame at 60 frames a second.
constexpr float Frame = 1.0f / 60.0f;

} // namespace

TEST(Lifecycle, TemplateFieldsAreSetBeforeAwakeAndStartPrecedesFirstUpdate) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    Template tpl("probe", [&](World& w, GameObject* parent) -> GameObject& {
        auto& o = w.CreateObject("p", parent);
        auto& p = o.AddComponent<Probe>();
        p.journal = &journal;
        p.field = 42; // an editor field, filled in after AddComponent
        return o;
    });
    GameObject* o = world.Instantiate(tpl);
    ASSERT_NE(o, nullptr);
    // 42 rather than 0 shows that Awake waited until the template's function had filled in the
    // fields.
    EXPECT_EQ(o->GetComponent<Probe>()->fieldSeenAtAwake, 42);
    // Instantiate has run Awake and OnEnable by the time it returns, while Start waits for the
    // next step.
    EXPECT_EQ(journal, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
    world.Step(Frame);
    world.Step(Frame);
    EXPECT_EQ(journal, (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "probe:Start", "probe:Update",
                                                 "probe:Update"}));
}

TEST(Lifecycle, ObjectCreatedMidFrameStartsBeforeItsFirstUpdateNextFrame) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    auto& s = world.CreateObject("spawner").AddComponent<Spawner>();
    s.journal = &journal;
    world.Step(Frame); // Spawner starts and spawns during Update
    // The child wakes during the spawner's Update but gets neither Start nor Update in that same
    // frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"spawned", "late:Awake", "late:OnEnable"}));
    journal.clear();
    world.Step(Frame);
    EXPECT_EQ(journal, (std::vector<std::string>{"late:Start", "late:Update"}));
}

TEST(Lifecycle, DeactivationStopsUpdatesAndReactivationEnablesAgainWithoutSecondStart) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    auto& parent = world.CreateObject("parent");
    auto& child = world.CreateObject("child", &parent);
    Probe* probe = nullptr;
    // Setting the journal inside Build makes sure the probe's Awake and OnEnable are recorded too.
    world.Build([&] {
        probe = &child.AddComponent<Probe>();
        probe->journal = &journal;
    });
    Probe& p = *probe;
    world.Step(Frame);
    // Switching the parent off takes the child out of play but leaves the child's own flag set,
    // which is why the child comes back when the parent does.
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActiveInHierarchy());
    EXPECT_TRUE(child.IsActiveSelf());
    world.RunFrames(3);
    // The one update comes from the step before the parent was switched off; the three frames
    // since have added none.
    EXPECT_EQ(p.updates, 1);
    parent.SetActive(true);
    world.Step(Frame);
    EXPECT_EQ(p.updates, 2);
    // Coming back calls OnEnable again, but neither Awake nor Start, which run once in a
    // component's life.
    EXPECT_EQ(journal, (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "probe:Start", "probe:Update",
                                                 "probe:OnDisable", "probe:OnEnable", "probe:Update"}));
}

TEST(Lifecycle, AwakeWaitsForActivationOfAnInactiveObject) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    auto& o = world.CreateObject("o");
    o.SetActive(false);
    // The object is already inactive, so Awake has not run yet and setting the journal after
    // AddComponent is early enough.
    o.AddComponent<Probe>().journal = &journal;
    world.RunFrames(2);
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    world.Step(Frame);
    EXPECT_EQ(journal, (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "probe:Start", "probe:Update"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesEveryReference) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    auto& root = world.CreateObject("root");
    auto& child = world.CreateObject("child", &root);
    auto& p = child.AddComponent<Probe>();
    p.journal = &journal;
    // A Ref empties itself when its target is destroyed, where a plain pointer would dangle.
    Ref<GameObject> rootRef = &root;
    Ref<GameObject> childRef = &child;
    Ref<Probe> probeRef = &p;
    world.Step(Frame);

    world.Destroy(&root);
    world.Destroy(&root); // asking twice is harmless
    world.Destroy(&child); // reached twice (directly and through its parent): destroyed once
    EXPECT_TRUE(rootRef);  // still there until the frame ends
    EXPECT_TRUE(root.IsDestroyRequested());
    // The requests are carried out within this step. Destroying the root takes its child and the
    // child's probe along, so all three references are empty afterwards.
    world.Step(Frame);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "probe:OnDestroy"), 1);
    // Disable comes before destroy, and the destroyed component got no update in a later frame.
    auto disable = std::find(journal.begin(), journal.end(), "probe:OnDisable");
    // The count above has shown that this entry exists, so the iterators can be compared by
    // position.
    auto destroy = std::find(journal.begin(), journal.end(), "probe:OnDestroy");
    EXPECT_LT(disable, destroy);
    EXPECT_EQ(journal.back(), "probe:OnDestroy");
}

TEST(Lifecycle, SubscriptionsAreRemovedWhenTheSubscriberIsDestroyed) {
    // Declared before the world so that it outlives any listener still subscribed when the world
    // is torn down.
    Event<int> event;
    int total = 0;
    World world;
    class Listener : public Component {
    public:
        Event<int>* event = nullptr;
        int* total = nullptr;

    protected:
        void Start() override {
            // Subscribe ties the listener to this component's life, so nobody has to remove it by
            // hand. The event pointer is dereferenced here and must be set before the first step.
            Subscribe(*event, [this](int v) { *total += v; });
        }
    };
    auto& o = world.CreateObject("listener");
    auto& l = o.AddComponent<Listener>();
    l.event = &event;
    l.total = &total;
    world.Step(Frame);
    ASSERT_TRUE(event.HasListeners());
    event.Raise(2);
    world.Destroy(&o);
    world.Step(Frame);
    EXPECT_FALSE(event.HasListeners());
    event.Raise(5); // would touch freed memory if the listener were still there
    // Just the first Raise, with 2, was counted; the 5 came after the listener had gone.
    EXPECT_EQ(total, 2);
}

TEST(Lifecycle, EventListenerRemovedDuringRaiseIsNotCalled) {
    Event<> event;
    std::vector<int> calls;
    // Starts out empty because the first listener has to capture it before the second one exists
    // to fill it in.
    Connection second;
    event.Add([&] {
        calls.push_back(1);
        // Removes a listener while Raise is still going through the list. The removed one must be
        // skipped without the third being lost.
        second.Disconnect();
    });
    second = event.Add([&] { calls.push_back(2); });
    event.Add([&] { calls.push_back(3); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(event.ListenerCount(), 2);
}

TEST(Lifecycle, QuitCallsEveryComponentOnce) {
    class QuitProbe : public Component {
    public:
        int* count = nullptr;

    protected:
        void OnApplicationQuit() override { ++*count; }
    };
    int count = 0;
    World world;
    auto& a = world.CreateObject("a");
    a.AddComponent<QuitProbe>().count = &count;
    // A child of a, so the count also shows that quitting reaches components further down the
    // tree.
    world.CreateObject("b", &a).AddComponent<QuitProbe>().count = &count;
    world.Quit();
    world.Quit();
    // One call for each of the two components. If the second Quit called them again, this would be
    // 4.
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(world.IsQuitRequested());
}

TEST(Lifecycle, EmptyTemplateIsRefusedWithAClearMessage) {
    World world;
    LogCapture log;
    // A default-constructed Template has nothing to build from, so Instantiate returns null and
    // logs a message instead of failing hard.
    EXPECT_EQ(world.Instantiate(Template()), nullptr);
    EXPECT_TRUE(log.Contains("template"));
}
