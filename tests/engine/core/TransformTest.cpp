/*
 * Checks rotations, parent and child poses, and searches and marks that run through the object
 * tree. Positions and scales are read both locally and in the world, with a parent that is turned
 * and scaled so that mistakes in the order of operations show. The last tests cover how the tree
 * limits what may be done to it: no loops, and persistence that spreads beyond the marked object.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/LogCapture.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {
// Compares each axis within a tolerance, since values that went through rotations are rarely
// exact.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    // z 90 turns +x into +y; x 90 then turns +y into +z; y 90 then turns +z into +x.
    glm::quat q = EulerToQuat({90, 90, 90});
    // The three turns carry +x to +y, then to +z, then back to +x. Another order of the axes would
    // end elsewhere.
    ExpectNear(q * glm::vec3(1, 0, 0), {1, 0, 0});
    // Single-axis cases keep their plain meaning.
    ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(Transform, EulerRoundTripsThroughQuaternions) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 5}, {8, 180, 0}, {0, 270, 90}, {-20, 15, 0}};
    for (glm::vec3 e : cases) {
        glm::quat q = EulerToQuat(e);
        glm::quat back = EulerToQuat(QuatToEuler(q));
        // The rotations are compared, not the angles, because different angles can mean the same
        // turn. q and -q are also the same rotation, hence the absolute value: 1 means equal.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transform, WorldPoseFollowsParentsAndReparentingKeepsIt) {
    World world;
    auto& parent = world.CreateObject("parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    auto& child = world.CreateObject("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) by the 90 degrees about y,
    // then moved by 10 to x = 12.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});

    // Moving the parent moves the child (cached matrices must notice).
    parent.SetLocalPosition({0, 5, 0});
    ExpectNear(child.Position(), {2, 5, 0});

    auto& other = world.CreateObject("other");
    other.SetLocalPosition({-3, 0, 0});
    // With true the world pose stays and the local values are recomputed. Under other, which is
    // neither turned nor scaled, the local position becomes (2, 5, 0) - (-3, 0, 0) = (5, 5, 0).
    child.SetParent(&other, true);
    ExpectNear(child.Position(), {2, 5, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    EXPECT_EQ(child.Parent(), &other);
    EXPECT_EQ(parent.ChildCount(), 0);

    child.SetParent(&parent, false); // local values stay
    ExpectNear(child.LocalPosition(), {5, 5, 0});

    // Sets the world position, so it has to be converted back through the parent's turn and scale
    // to get the local one.
    child.SetPosition({1, 2, 3});
    ExpectNear(child.Position(), {1, 2, 3});
}

TEST(Transform, ComponentLookupOnSelfDescendantsAndParents) {
    World world;
    class Marker : public Component {};
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b", &a);
    auto& c = world.CreateObject("c", &b);
    auto& m = c.AddComponent<Marker>();
    EXPECT_EQ(a.GetComponentInChildren<Marker>(), &m);
    EXPECT_EQ(a.GetComponent<Marker>(), nullptr);
    // The search towards the parents begins with the object itself, so c finds its own marker.
    EXPECT_EQ(c.GetComponentInParent<Marker>(), &m);
    auto& top = a.AddComponent<Marker>();
    EXPECT_EQ(c.Parent()->Parent()->GetComponent<Marker>(), &top);
    b.SetActive(false);
    // Inactive objects are passed over unless true is given, and c counts as inactive because its
    // parent b is.
    EXPECT_EQ(b.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(b.GetComponentInChildren<Marker>(true), &m);
}

TEST(Transform, ReparentingUnderOwnDescendantIsRefused) {
    World world;
    LogCapture log;
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b", &a);
    // Accepting this would make a loop of parents, so the tree stays as it was and a single
    // message is logged.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(log.Count("cannot become a child"), 1);
}

TEST(Transform, PersistentMarkAppliesToTheWholeTree) {
    World world;
    auto& a = world.CreateObject("a");
    auto& b = world.CreateObject("b", &a);
    auto& gone = world.CreateObject("gone");
    // Marking the child also marks its parent a, as destroying a would otherwise take b with it.
    b.MarkPersistent();
    Ref<GameObject> bRef = &b, goneRef = &gone;
    world.DestroySceneObjects();
    world.Step(1.0f / 60);
    EXPECT_TRUE(bRef);
    EXPECT_TRUE(a.IsPersistent());
    EXPECT_FALSE(goneRef);
}
