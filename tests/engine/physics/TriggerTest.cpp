#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;
using PhysicsTestKit::ContactJournal;
using PhysicsTestKit::MakeBox;
using Lines = std::vector<std::string>;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A box whose object writes its contacts into `lines`.
BoxCollider& Watched(World& world, Lines& lines, const std::string& name, glm::vec3 position,
                     glm::vec3 size = glm::vec3(1.0f), bool isTrigger = false, GameObject* parent = nullptr) {
    BoxCollider& box = MakeBox(world, name, position, size, parent);
    box.IsTrigger = isTrigger;
    box.GetGameObject().AddComponent<ContactJournal>().lines = &lines;
    return box;
}

// The lines of one frame.
Lines StepAndTake(World& world, Lines& lines) {
    lines.clear();
    world.Step(Frame);
    Lines out;
    out.swap(lines);
    return out;
}

// Runs an action on a contact notification.
class ContactAction : public Component {
public:
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        if (onEnter) onEnter(other);
    }
};

} // namespace

TEST(Trigger, EnterStayAndLeaveAsABoxPassesThrough) {
    World world;
    Lines lines;
    BoxCollider& gate = Watched(world, lines, "gate", {0, 0, 0}, {2, 2, 2}, true);
    gate.IsRaycastTarget = false; // contacts do not depend on it
    Lines mutedLines;
    auto& muted = gate.GetGameObject().AddComponent<ContactJournal>();
    muted.lines = &mutedLines;
    muted.SetEnabled(false);
    GameObject& box = Watched(world, lines, "box", {-3, 0, 0}).GetGameObject();

    struct Expect {
        float x;
        Lines lines;
    };
    const Expect frames[] = {
        {-3.0f, {}},
        {-1.5f, {}}, // touching is not overlapping
        {-1.0f, {"gate enter box", "box enter gate"}},
        {0.0f, {"gate stay box", "box stay gate"}},
        {1.0f, {"gate stay box", "box stay gate"}},
        {1.5f, {"gate exit box", "box exit gate"}},
        {3.0f, {}},
        {0.5f, {"gate enter box", "box enter gate"}}, // and in again
    };
    for (const Expect& f : frames) {
        box.SetPosition({f.x, 0, 0});
        EXPECT_EQ(StepAndTake(world, lines), f.lines) << "at x = " << f.x;
    }
    EXPECT_TRUE(mutedLines.empty());
}

TEST(Trigger, ContactEndsSilentlyWhenEitherSideDropsOut) {
    struct Case {
        const char* name;
        std::function<void(World&, BoxCollider& gate, BoxCollider& box)> drop;
        std::function<void(World&, BoxCollider& gate, BoxCollider& box)> restore; // null: destroyed
    };
    const Case cases[] = {
        {"box deactivated", [](World&, BoxCollider&, BoxCollider& b) { b.GetGameObject().SetActive(false); },
         [](World&, BoxCollider&, BoxCollider& b) { b.GetGameObject().SetActive(true); }},
        {"box's parent deactivated",
         [](World&, BoxCollider&, BoxCollider& b) { b.GetGameObject().Parent()->SetActive(false); },
         [](World&, BoxCollider&, BoxCollider& b) { b.GetGameObject().Parent()->SetActive(true); }},
        {"box collider disabled", [](World&, BoxCollider&, BoxCollider& b) { b.SetEnabled(false); },
         [](World&, BoxCollider&, BoxCollider& b) { b.SetEnabled(true); }},
        {"gate deactivated", [](World&, BoxCollider& g, BoxCollider&) { g.GetGameObject().SetActive(false); },
         [](World&, BoxCollider& g, BoxCollider&) { g.GetGameObject().SetActive(true); }},
        {"box destroyed", [](World& w, BoxCollider&, BoxCollider& b) { w.Destroy(&b.GetGameObject()); }, nullptr},
        {"box collider destroyed", [](World& w, BoxCollider&, BoxCollider& b) { w.Destroy(&b); }, nullptr},
        {"gate destroyed", [](World& w, BoxCollider& g, BoxCollider&) { w.Destroy(&g.GetGameObject()); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Lines lines;
        BoxCollider& gate = Watched(world, lines, "gate", {0, 0, 0}, {2, 2, 2}, true);
        GameObject& holder = world.CreateObject("holder");
        BoxCollider& box = Watched(world, lines, "box", {0, 0, 0}, glm::vec3(1.0f), false, &holder);
        auto& physics = world.Service<PhysicsWorld>();
        ASSERT_EQ(StepAndTake(world, lines), (Lines{"gate enter box", "box enter gate"}));

        c.drop(world, gate, box);
        Lines later;
        for (int i = 0; i < 3; ++i)
            for (const std::string& line : StepAndTake(world, lines)) later.push_back(line);
        EXPECT_EQ(physics.ContactCount(), 0);
        // A destroyed side still stays through the frame it is destroyed in, but never leaves.
        for (const std::string& line : later) EXPECT_EQ(line.find("exit"), std::string::npos) << line;
        if (!c.restore) continue;
        EXPECT_TRUE(later.empty());

        c.restore(world, gate, box);
        EXPECT_EQ(StepAndTake(world, lines), (Lines{"gate enter box", "box enter gate"}));
    }
}

TEST(Trigger, CollidersOfOneBodyIgnoreEachOther) {
    World world;
    Lines lines;
    // A belt: body collider on the root, its own trigger volume and an arrow below it.
    BoxCollider& beltA = Watched(world, lines, "beltA", {0, 0, 0}, {4, 1, 2});
    beltA.GetGameObject().AddComponent<PhysicsBody>();
    GameObject& holder = world.CreateObject("holder", &beltA.GetGameObject());
    Watched(world, lines, "beltA.trigger", {0, 0, 0}, {4, 1, 2}, true, &holder);
    Watched(world, lines, "beltA.arrow", {1, 0, 0}, glm::vec3(1.0f), false, &holder);
    EXPECT_EQ(StepAndTake(world, lines), Lines{});

    // A second belt over it is another body, and so is a part below A that carries its own.
    BoxCollider& beltB = Watched(world, lines, "beltB", {0, 0.5f, 0}, {4, 1, 2});
    beltB.GetGameObject().AddComponent<PhysicsBody>();
    BoxCollider& rider = Watched(world, lines, "rider", {-1, 0, 0}, glm::vec3(0.5f), false, &holder);
    rider.GetGameObject().AddComponent<PhysicsBody>();
    EXPECT_EQ(StepAndTake(world, lines),
              (Lines{"beltA.trigger enter beltB", "beltB enter beltA.trigger", "beltA.trigger enter rider",
                     "rider enter beltA.trigger"}));
}

TEST(Trigger, OneOfTwoVisitorsLeaves) {
    World world;
    Lines lines;
    Watched(world, lines, "gate", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& a = Watched(world, lines, "a", {-0.5f, 0, 0}).GetGameObject();
    Watched(world, lines, "b", {0.5f, 0, 0});
    EXPECT_EQ(StepAndTake(world, lines), (Lines{"gate enter a", "a enter gate", "gate enter b", "b enter gate"}));

    a.SetPosition({-5, 0, 0});
    // Leaves come first, so the gate ends the frame having heard from the one that stays.
    EXPECT_EQ(StepAndTake(world, lines), (Lines{"gate exit a", "a exit gate", "gate stay b", "b stay gate"}));
    EXPECT_EQ(StepAndTake(world, lines), (Lines{"gate stay b", "b stay gate"}));
    EXPECT_EQ(world.Service<PhysicsWorld>().ContactCount(), 1);
}

TEST(Trigger, OverlapFollowsTheTurnedBoxesNotTheirBounds) {
    const float r2 = std::sqrt(2.0f);
    struct Case {
        const char* name;
        glm::vec3 gateEuler, otherPosition, otherEuler, otherSize;
        bool IsContact;
        glm::vec3 sceneEuler{0.0f}; // turns both, keeping their poses relative to each other
    };
    const Case cases[] = {
        {"apart", {0, 0, 0}, {3, 0, 0}, {0, 0, 0}, {1, 1, 1}, false},
        {"overlapping", {0, 0, 0}, {1.2f, 0.3f, -0.4f}, {0, 0, 0}, {1, 1, 1}, true},
        {"touching face to face", {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {2, 2, 2}, false},
        {"in a corner of the turned gate's bounds", {0, 0, 45}, {1.1f, 1.1f, 0}, {0, 0, 0}, {0.2f, 0.2f, 0.2f},
         false},
        {"inside the turned gate", {0, 0, 45}, {0.6f, 0.6f, 0}, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true},
        // Only the cross product of the two ridge edges separates these (turned off the world
        // axes, so that the bounds do not separate them first).
        {"ridges crossing just apart", {45, 0, 0}, {0, 2 * r2 + 0.1f, 0}, {0, 0, 45}, {2, 2, 2}, false,
         {30, 20, 10}},
        {"ridges crossing just into each other", {45, 0, 0}, {0, 2 * r2 - 0.1f, 0}, {0, 0, 45}, {2, 2, 2}, true,
         {30, 20, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Lines lines;
        GameObject& scene = world.CreateObject("scene");
        scene.SetEulerAngles(c.sceneEuler);
        BoxCollider& gate = Watched(world, lines, "gate", {0, 0, 0}, {2, 2, 2}, true, &scene);
        gate.GetGameObject().SetLocalEulerAngles(c.gateEuler);
        BoxCollider& other = Watched(world, lines, "other", {0, 0, 0}, c.otherSize, false, &scene);
        other.GetGameObject().SetLocalPosition(c.otherPosition);
        other.GetGameObject().SetLocalEulerAngles(c.otherEuler);
        world.Step(Frame);
        EXPECT_EQ(world.Service<PhysicsWorld>().ContactCount(), c.IsContact ? 1 : 0);
    }
}

TEST(Trigger, PairsAreReportedOnceWhateverTheirKinds) {
    World world;
    Lines lines;
    Watched(world, lines, "left", {0, 0, 0}, glm::vec3(1.0f), true);
    Watched(world, lines, "right", {0.5f, 0, 0}, glm::vec3(1.0f), true);
    Watched(world, lines, "solidA", {0, 5, 0});
    Watched(world, lines, "solidB", {0.5f, 5, 0});
    // Two volumes: one contact, each side told once; two plain colliders: nothing.
    EXPECT_EQ(StepAndTake(world, lines), (Lines{"left enter right", "right enter left"}));
    EXPECT_EQ(StepAndTake(world, lines), (Lines{"left stay right", "right stay left"}));
}

TEST(Trigger, HandlersMayDeactivateOrDestroyWhatIsStillToBeTold) {
    World world;
    Lines lines;
    BoxCollider& gate = Watched(world, lines, "gate", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& a = Watched(world, lines, "a", {-0.5f, 0, 0}).GetGameObject();
    GameObject& b = Watched(world, lines, "b", {0.5f, 0, 0}).GetGameObject();
    auto& action = gate.GetGameObject().AddComponent<ContactAction>();
    action.onEnter = [&](Collider& other) {
        if (&other.GetGameObject() == &a) {
            b.SetActive(false); // not yet told: it never hears of the gate
            world.Destroy(&a);  // goes at the end of the frame: its own side still hears
        }
    };
    EXPECT_EQ(StepAndTake(world, lines), (Lines{"gate enter a", "a enter gate"}));
    EXPECT_EQ(StepAndTake(world, lines), Lines{});
    EXPECT_EQ(world.Service<PhysicsWorld>().ContactCount(), 0);

    // A volume that switches itself off mid-notification tells no one after that.
    b.SetActive(true);
    action.onEnter = [&](Collider&) { gate.GetGameObject().SetActive(false); };
    EXPECT_EQ(StepAndTake(world, lines), Lines{"gate enter b"});
    EXPECT_EQ(world.Service<PhysicsWorld>().ContactCount(), 0);
}

// A board torn down at once: every contact of what went ends, without a leave, and the
// contacts of what is left carry on as stays. A collider switched off and on again before the
// next step has still lost its contacts, so it enters afresh.
TEST(Trigger, ManyContactsEndTogetherAndTheRestCarryOn) {
    World world;
    Lines lines;
    GameObject& board = world.CreateObject("board");
    for (int i = 0; i < 4; ++i) Watched(world, lines, "gone" + std::to_string(i), {0, 0, 0}, {2, 2, 2}, true, &board);
    Watched(world, lines, "stays", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& flicker = Watched(world, lines, "flicker", {0, 0, 0}).GetGameObject();
    auto& physics = world.Service<PhysicsWorld>();
    world.Step(Frame);
    // Five volumes, each with the other four and with the box.
    ASSERT_EQ(physics.ContactCount(), 10 + 5);

    world.Destroy(&board);
    world.CompleteDestruction(); // as at the end of a frame
    flicker.SetActive(false);
    flicker.SetActive(true);
    Lines seen = StepAndTake(world, lines);
    EXPECT_EQ(seen, (Lines{"stays enter flicker", "flicker enter stays"}));
    EXPECT_EQ(physics.ContactCount(), 1);
    EXPECT_EQ(StepAndTake(world, lines), (Lines{"stays stay flicker", "flicker stay stays"}));
}

// Which body a collider belongs to follows the hierarchy: a new parent or a body added later
// changes whom it may touch.
TEST(Trigger, BodyFollowsReparentingAndBodiesAddedLater) {
    World world;
    Lines lines;
    BoxCollider& belt = Watched(world, lines, "belt", {0, 0, 0}, {4, 1, 2});
    belt.GetGameObject().AddComponent<PhysicsBody>();
    Watched(world, lines, "belt.trigger", {0, 0, 0}, {4, 1, 2}, true, &belt.GetGameObject());
    GameObject& cup = Watched(world, lines, "cup", {1, 0, 0}, glm::vec3(0.5f)).GetGameObject();
    auto& physics = world.Service<PhysicsWorld>();
    world.Step(Frame);
    EXPECT_EQ(physics.ContactCount(), 1); // the trigger and the cup

    cup.SetParent(&belt.GetGameObject()); // one body with the belt now
    world.Step(Frame);
    EXPECT_EQ(physics.ContactCount(), 0);

    cup.AddComponent<PhysicsBody>(); // a body of its own again
    world.Step(Frame);
    EXPECT_EQ(physics.ContactCount(), 1);

    world.Destroy(cup.GetComponent<PhysicsBody>());
    world.CompleteDestruction();
    world.Step(Frame);
    EXPECT_EQ(physics.ContactCount(), 0);

    // Without the belt's body its own box and trigger are strangers too.
    world.Destroy(belt.GetGameObject().GetComponent<PhysicsBody>());
    world.CompleteDestruction();
    world.Step(Frame);
    EXPECT_EQ(physics.ContactCount(), 2);
}
