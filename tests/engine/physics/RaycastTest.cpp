/*
 * Casts rays into small worlds and checks which collider answers, at what distance, and when none
 * should. Each test, and each table case, builds its own World, so no collider leaks into the
 * next. Rays come either from a camera pixel or from an explicit origin and direction, and hits
 * are mostly compared by object name. Queries run straight after a change, without a frame
 * between, except where a destruction has to complete first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "PhysicsTestKit.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

using namespace Engine;
using PhysicsTestKit::ExpectNear;
using PhysicsTestKit::MakeBox;

namespace {

// Folds the result into one string, so a failed comparison prints what was hit. "dead" marks a hit
// whose collider reference is empty, and is tested before the name is read through it. Names must
// differ within a test.
std::string HitName(const std::optional<RayHit>& hit) {
    if (!hit) return "none";
    if (!hit->collider) return "dead";
    return hit->collider->GetGameObject().name;
}

// No rotation is set: the tests rely on such a camera looking along +z, which is why boxes in view
// have positive z.
Camera& MakeCamera(World& world, glm::vec3 position = glm::vec3(0.0f)) {
    GameObject& object = world.CreateObject("camera");
    object.tag = "PrimaryCamera";
    object.SetPosition(position);
    return object.AddComponent<Camera>();
}

} // namespace

TEST(Raycast, ScreenRayHitsTheNearestTargetAndSkipsTheRest) {
    World world;
    Camera& camera = MakeCamera(world);
    const glm::vec2 centre(world.ScreenWidth() / 2.0f, world.ScreenHeight() / 2.0f);
    auto& physics = world.Service<PhysicsWorld>();

    // The farther box is made first, so taking the first match instead of the closest would fail.
    // The front faces lie at z = 19.5 and 9.5.
    MakeBox(world, "far", {0, 0, 20});
    MakeBox(world, "near", {0, 0, 10});
    MakeBox(world, "aside", {3, 0, 6});
    MakeBox(world, "behind", {0, 0, -5});
    // This box and the next two stand in front of "near", each ruled out by a different switch. If
    // one switch were ignored, that box's name would come back.
    MakeBox(world, "notTarget", {0, 0, 5}).IsRaycastTarget = false;
    BoxCollider& inactive = MakeBox(world, "inactive", {0, 0, 4});
    inactive.GetGameObject().SetActive(false);
    BoxCollider& disabled = MakeBox(world, "disabled", {0, 0, 3});
    disabled.SetEnabled(false);

    auto hit = physics.RaycastFromPixel(centre);
    ASSERT_EQ(HitName(hit), "near");
    // The ray starts on the near plane, so the distance counts from there.
    ExpectNear(hit->point, {0, 0, 9.5f});
    EXPECT_NEAR(hit->distance, 9.5f - camera.nearPlane, 1e-4f);

    // A trigger that is a raycast target stops rays like any collider.
    BoxCollider& volume = MakeBox(world, "volume", {0, 0, 7});
    volume.IsTrigger = true;
    EXPECT_EQ(HitName(physics.RaycastFromPixel(centre)), "volume");
    volume.IsRaycastTarget = false;
    EXPECT_EQ(HitName(physics.RaycastFromPixel(centre)), "near");

    // Coming back into play, and leaving for good, take effect at once.
    inactive.GetGameObject().SetActive(true);
    EXPECT_EQ(HitName(physics.RaycastFromPixel(centre)), "inactive");
    disabled.SetEnabled(true);
    EXPECT_EQ(HitName(physics.RaycastFromPixel(centre)), "disabled");
    // One goes with its whole object, the other loses only its collider. The step lets both
    // destructions complete; "near" is then first again, because "notTarget" and "volume" still
    // refuse rays.
    world.Destroy(&disabled.GetGameObject());
    world.Destroy(&inactive);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(HitName(physics.RaycastFromPixel(centre)), "near");

    // The hit follows a box that moves, without a frame in between.
    world.Find("near")->SetPosition({0, 30, 10});
    EXPECT_EQ(HitName(physics.RaycastFromPixel(centre)), "far");

    // Range limits, and an off-centre pixel that meets the box beside the axis.
    EXPECT_EQ(HitName(physics.RaycastFromPixel(centre, 10.0f)), "none");
    // The point is the middle of the front face of "aside": z = 6 - 0.5. Only the pixel's x and y
    // are needed to cast back through it.
    glm::vec3 aside = camera.WorldToPixel({3, 0, 5.5f});
    EXPECT_EQ(HitName(physics.RaycastFromPixel({aside.x, aside.y})), "aside");
}

TEST(Raycast, BoxesFollowRotationScaleAndParents) {
    // Every case casts from (x, y, -10) along +z and expects the entry depth (or no hit).
    struct Case {
        const char* name;
        glm::vec3 parentPosition, parentEuler, parentScale;
        glm::vec3 localPosition, localEuler, localScale;
        glm::vec3 center, size;
        glm::vec2 rayXY;
        std::optional<float> entryZ;
    };
    // Half the diagonal of a 2 by 2 square: sqrt(1 + 1), about 1.414. Turned by 45 degrees, such a
    // box meets the ray with its edge at z = 10 - 1.414 = 8.586.
    const float r2 = std::sqrt(2.0f);
    // The less obvious numbers: turned about z, the box covers |x| + |y| <= 1.414, so (1, 1)
    // misses although the bounds reach 1.414 on both axes. A turn of 90 about y takes local +x to
    // world -z, so the offset of 2 puts the centre at z = 8 and the face at 7.5. Under the parent
    // scaled by 2, the offset of 1 becomes 2 and the half size becomes 1: 10 - 2 - 1 = 7. Beside
    // the scaled box, x = 1.2 lies past its half width of 1.
    const Case cases[] = {
        {"plain", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 10}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0},
         9.5f},
        {"turned 45 about y meets the edge", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 10}, {0, 45, 0}, {1, 1, 1},
         {0, 0, 0}, {2, 1, 2}, {0, 0}, 10.0f - r2},
        {"turned 45 about z: inside the bounds, outside the box", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 10},
         {0, 0, 45}, {1, 1, 1}, {0, 0, 0}, {2, 2, 1}, {1.0f, 1.0f}, std::nullopt},
        {"stretched along z", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 10}, {0, 0, 0}, {1, 1, 4}, {0, 0, 0},
         {1, 1, 1}, {0, 0}, 8.0f},
        {"centre offset in local space", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 10}, {0, 90, 0}, {1, 1, 1},
         {2, 0, 0}, {1, 1, 1}, {0, 0}, 7.5f},
        {"under a turned, scaled parent", {0, 0, 10}, {0, 90, 0}, {2, 2, 2}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1},
         {1, 0, 0}, {1, 1, 1}, {0, 0}, 7.0f},
        {"beside a scaled parent's box", {0, 0, 10}, {0, 0, 0}, {2, 2, 2}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1},
         {0, 0, 0}, {1, 1, 1}, {1.2f, 0}, std::nullopt},
        {"collapsed to nothing", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
         {1, 1, 1}, {0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& parent = world.CreateObject("parent");
        parent.SetLocalPosition(c.parentPosition);
        parent.SetLocalEulerAngles(c.parentEuler);
        parent.SetLocalScale(c.parentScale);
        GameObject& object = world.CreateObject("box", &parent);
        object.SetLocalPosition(c.localPosition);
        object.SetLocalEulerAngles(c.localEuler);
        object.SetLocalScale(c.localScale);
        auto& box = object.AddComponent<BoxCollider>();
        box.center = c.center;
        box.size = c.size;

        auto hit = world.Service<PhysicsWorld>().Raycast({{c.rayXY, -10.0f}, {0, 0, 1}});
        // Both must agree before either is dereferenced. A mismatch ends the whole test, so later
        // cases do not run.
        ASSERT_EQ(hit.has_value(), c.entryZ.has_value());
        if (hit) {
            EXPECT_NEAR(hit->point.z, *c.entryZ, 1e-4f);
            // The ray starts at z = -10, so an entry at 9.5 is 19.5 away.
            EXPECT_NEAR(hit->distance, *c.entryZ + 10.0f, 1e-4f);
        }
    }
}

TEST(Raycast, ShearedBoxMatchesPointByPointSearch) {
    // A turned box under a non-uniformly scaled parent is no longer rectangular; the ray test
    // must agree with stepping along the ray and asking the transform itself.
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.SetLocalScale({3, 1, 1});
    parent.SetLocalEulerAngles({0, 0, 10});
    GameObject& object = world.CreateObject("box", &parent);
    object.SetLocalPosition({0, 0, 5});
    object.SetLocalEulerAngles({20, 45, 0});
    auto& box = object.AddComponent<BoxCollider>();
    box.size = {1, 2, 1};
    // Taken once, so every transform must be set before this line.
    const glm::mat4 worldToLocal = glm::inverse(object.LocalToWorld());
    auto inside = [&](glm::vec3 p) {
        glm::vec3 local = glm::vec3(worldToLocal * glm::vec4(p, 1.0f)) - box.center;
        // The limits are half of box.size {1, 2, 1} and must change with it.
        return std::abs(local.x) <= 0.5f && std::abs(local.y) <= 1.0f && std::abs(local.z) <= 0.5f;
    };
    auto& physics = world.Service<PhysicsWorld>();
    int hits = 0;
    for (float x = -3.0f; x <= 3.0f; x += 0.25f) {
        for (float y = -1.5f; y <= 1.5f; y += 0.5f) {
            Ray ray{{x, y, -10}, {0, 0, 1}};
            std::optional<float> stepped;
            // Covers z from -10 to 20. Rounding in the summed t does no harm, as the same t gives
            // both the tested point and the recorded distance.
            for (float t = 0; t < 30.0f; t += 0.001f)
                if (inside(ray.PointAt(t))) {
                    stepped = t;
                    break;
                }
            auto hit = physics.Raycast(ray);
            ASSERT_EQ(hit.has_value(), stepped.has_value()) << x << ", " << y;
            if (hit) {
                // The first step inside lies up to about 0.001 beyond the true entry, hence a
                // wider tolerance than in the other tests.
                EXPECT_NEAR(hit->distance, *stepped, 0.002f) << x << ", " << y;
                ++hits;
            }
        }
    }
    EXPECT_GT(hits, 10); // the grid really crossed the box
}

TEST(Raycast, RangeStartInsideAndBadRays) {
    World world;
    auto& physics = world.Service<PhysicsWorld>();
    MakeBox(world, "room", {0, 0, 0}, {10, 10, 10});
    MakeBox(world, "wall", {0, 0, 20});

    // A ray from inside a box passes out of it: hits count from the outside.
    auto hit = physics.Raycast({{0, 0, 0}, {0, 0, 2}});
    ASSERT_EQ(HitName(hit), "wall");
    EXPECT_NEAR(hit->distance, 19.5f, 1e-4f); // the direction's length does not scale distances
    EXPECT_EQ(HitName(physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 19.0f)), "none");
    // The range is inclusive: the wall's face is exactly 19.5 away, so 19.0 falls short and 19.5
    // reaches it.
    EXPECT_EQ(HitName(physics.Raycast({{0, 0, 0}, {0, 0, 1}}, 19.5f)), "wall");
    EXPECT_EQ(HitName(physics.Raycast({{0, 0, 0}, {0, 0, 1}}, -1.0f)), "none");

    LogCapture log;
    EXPECT_EQ(HitName(physics.Raycast({{0, 0, 0}, {0, 0, 0}})), "none");
    EXPECT_EQ(HitName(physics.Raycast({{NAN, 0, 0}, {0, 0, 1}})), "none");
    // One message covers both the zero direction and the NaN origin, and it is logged for each bad
    // call, unlike the bad size in the next test.
    EXPECT_EQ(log.Count("Raycast: the ray needs a finite origin"), 2);
    EXPECT_EQ(HitName(physics.RaycastFromPixel({10, 10})), "none");
    EXPECT_TRUE(log.Contains("RaycastFromPixel: the world has no active camera"));
}

TEST(Raycast, NegativeSizeIsReportedOnceAndUsedAsItsMagnitude) {
    World world;
    auto& physics = world.Service<PhysicsWorld>();
    // Starts before the box exists, so a report made at any point of its life is counted.
    LogCapture log;
    MakeBox(world, "odd", {0, 0, 10}, {-2, 2, -2});
    auto hit = physics.Raycast({{0, 0, 0}, {0, 0, 1}});
    ASSERT_EQ(HitName(hit), "odd");
    // A size of -2 counts as 2, so the face is at 10 - 1 = 9.
    EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
    physics.Raycast({{0, 0, 0}, {0, 0, 1}});
    world.Find("odd")->SetPosition({0, 0, 11}); // a fresh shape, still the same bad size
    physics.Raycast({{0, 0, 0}, {0, 0, 1}});
    EXPECT_EQ(log.Count("BoxCollider on odd: size must be finite and not negative"), 1);
}

TEST(Raycast, EqualDistancesGoToTheOlderCollider) {
    World world;
    auto& physics = world.Service<PhysicsWorld>();
    BoxCollider& older = MakeBox(world, "older", {0, 0, 10});
    MakeBox(world, "younger", {0, 0, 10});
    // Re-enabling the older one moves it in the internal list; the answer must not change.
    older.SetEnabled(false);
    older.SetEnabled(true);
    EXPECT_EQ(HitName(physics.Raycast({{0, 0, 0}, {0, 0, 1}})), "older");
}
