/*
 * Checks that the camera's ways of relating pixels and world points agree: rays from pixels,
 * points back to pixels, and the view and projection matrices. Several poses and screen shapes are
 * run through round trips, and one plain camera is compared with values worked out by hand. Pixels
 * start at the bottom left and the camera looks along its own +z. The last tests cover which
 * camera counts as the main one and what happens with unusable lens settings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsTestKit.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace Engine;
using PhysicsTestKit::ExpectNear;

namespace {

struct Pose {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    // The vertical angle in degrees; the horizontal one follows from the screen's aspect.
    float fieldOfView;
    int width, height;
};

// Portrait and landscape, narrow and wide angles, and a turn about all three axes, so a mix-up of
// axes or aspect cannot cancel out in every case.
const Pose Poses[] = {
    {"unrotated portrait", {0, 0, 0}, {0, 0, 0}, 60.0f, 1080, 1920},
    {"board camera", {1.5f, 22.0f, -30.0f}, {35, 0, 0}, 14.23f, 1080, 1920},
    {"turned every way, landscape", {-4, 2, 7}, {20, 130, -15}, 75.0f, 1024, 768},
};

Camera& MakeCamera(World& world, const Pose& pose) {
    // The camera takes its pixel size and aspect from the world's screen, so this is part of the
    // pose.
    world.SetScreenSize(pose.width, pose.height);
    GameObject& object = world.CreateObject("camera");
    object.SetPosition(pose.position);
    object.SetEulerAngles(pose.euler);
    auto& camera = object.AddComponent<Camera>();
    camera.fieldOfView = pose.fieldOfView;
    return camera;
}

} // namespace

TEST(Camera, ScreenPointsAndRaysRoundTrip) {
    for (const Pose& pose : Poses) {
        SCOPED_TRACE(pose.name);
        World world;
        Camera& camera = MakeCamera(world, pose);
        const float w = static_cast<float>(pose.width), h = static_cast<float>(pose.height);
        const glm::vec3 forward = camera.GetGameObject().Rotation() * glm::vec3(0, 0, 1);

        // The centre ray runs straight down the view axis from the near plane.
        Ray centre = camera.PixelToRay({w / 2, h / 2});
        ExpectNear(centre.origin, pose.position + forward * camera.nearPlane);
        ExpectNear(centre.direction, forward);

        // The centre, the four corners and one point off both axes, since errors in scale are
        // largest at the edges and invisible at the centre.
        const glm::vec2 pixels[] = {{w / 2, h / 2}, {0, 0}, {w, 0}, {0, h}, {w, h}, {w * 0.2f, h * 0.9f}};
        for (glm::vec2 pixel : pixels) {
            Ray ray = camera.PixelToRay(pixel);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // Distances count from the near plane, where rays begin, so 0 tests a point on that
            // plane itself.
            for (float distance : {0.0f, 5.0f, 60.0f}) {
                glm::vec3 point = ray.PointAt(distance);
                glm::vec3 screen = camera.WorldToPixel(point);
                EXPECT_NEAR(screen.x, pixel.x, 0.05f) << pixel.x << "," << pixel.y << " at " << distance;
                EXPECT_NEAR(screen.y, pixel.y, 0.05f) << pixel.x << "," << pixel.y << " at " << distance;
                // The z of a screen point is the depth along the view axis, measured from the
                // camera's position. Towards the corners it is less than the length along the ray
                // would suggest.
                EXPECT_NEAR(screen.z, glm::dot(point - pose.position, forward), 1e-3f);
            }
        }
    }
}

TEST(Camera, UnrotatedCameraShowsWorldXRightAndYUp) {
    World world;
    Camera& camera = MakeCamera(world, {"plain", {0, 0, 0}, {0, 0, 0}, 90.0f, 1000, 2000});
    // With 90 degrees the top edge at depth 10 is 10 up, and the right edge 10 * aspect across.
    ExpectNear(camera.WorldToPixel({0, 0, 10}), {500, 1000, 10}, 1e-3f);
    // Half of 90 degrees has a tangent of 1, so the view reaches 10 up at depth 10 and this point
    // lands on the top row, 2000.
    ExpectNear(camera.WorldToPixel({0, 10, 10}), {500, 2000, 10}, 1e-2f);
    // The aspect is 1000 / 2000 = 0.5, so half the width at depth 10 is 5 and x = 5 lands on the
    // right edge.
    ExpectNear(camera.WorldToPixel({5, 0, 10}), {1000, 1000, 10}, 1e-2f);
    ExpectNear(camera.WorldToPixel({-5, -10, 10}), {0, 0, 10}, 1e-2f);
    EXPECT_LT(camera.WorldToPixel({0, 0, -10}).z, 0.0f); // behind
}

TEST(Camera, MatricesPlacePointsWhereWorldToPixelSays) {
    for (const Pose& pose : Poses) {
        SCOPED_TRACE(pose.name);
        World world;
        Camera& camera = MakeCamera(world, pose);
        // Applied from right to left: the view matrix brings a world point into camera space, then
        // the projection takes it to clip space.
        const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
        const glm::vec2 size(pose.width, pose.height);
        const glm::vec2 pixels[] = {{0, 0}, {size.x, size.y}, {size.x * 0.3f, size.y * 0.6f}};
        for (glm::vec2 pixel : pixels) {
            Ray ray = camera.PixelToRay(pixel);
            for (float distance : {0.0f, 2.0f, 40.0f}) {
                glm::vec3 point = ray.PointAt(distance);
                glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
                glm::vec3 ndc = glm::vec3(clip) / clip.w;
                // Maps the range -1 to 1 onto the screen: on a width of 1080, -1 gives 0, 0 gives
                // 540 and 1 gives 1080. No flip of y is needed, as both count upwards.
                glm::vec2 drawn = (glm::vec2(ndc) + 1.0f) * 0.5f * size;
                glm::vec3 screen = camera.WorldToPixel(point);
                EXPECT_NEAR(drawn.x, screen.x, 0.05f);
                EXPECT_NEAR(drawn.y, screen.y, 0.05f);
                // A positive w means the point is in front of the camera. Behind it, the division
                // above would mirror the point onto the screen.
                EXPECT_GT(clip.w, 0.0f);
            }
        }
        // Depth runs from -1 on the near plane to +1 on the far plane.
        const glm::vec3 forward = camera.GetGameObject().Rotation() * glm::vec3(0, 0, 1);
        auto depthAt = [&](float distance) {
            glm::vec4 clip = viewProjection * glm::vec4(pose.position + forward * distance, 1.0f);
            return clip.z / clip.w;
        };
        EXPECT_NEAR(depthAt(camera.nearPlane), -1.0f, 1e-4f);
        EXPECT_NEAR(depthAt(camera.farPlane), 1.0f, 1e-3f);
    }
}

TEST(Camera, MainPrefersTheTaggedCameraThenTheFirstEnabled) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);

    auto& first = world.CreateObject("first").AddComponent<Camera>();
    auto& second = world.CreateObject("second").AddComponent<Camera>();
    GameObject& taggedObject = world.CreateObject("tagged");
    // The tag sits on the object, not on the camera, and wins even though this camera was added
    // last.
    taggedObject.tag = "PrimaryCamera";
    auto& tagged = taggedObject.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &tagged);
    EXPECT_EQ(Camera::All(world).size(), 3u);

    // Switching off the object takes its camera out of the choice just as disabling the camera
    // does further down, so the earliest enabled one takes over.
    taggedObject.SetActive(false);
    EXPECT_EQ(Camera::Main(world), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &second);
    // Back in play it counts as enabled most recently.
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(world), &second);
    taggedObject.SetActive(true);
    EXPECT_EQ(Camera::Main(world), &tagged);

    world.Destroy(&taggedObject);
    world.Destroy(&second.GetGameObject());
    // Destruction is deferred, so the step is needed before Main can be asked about the cameras
    // that remain.
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Camera::Main(world), &first);
    world.Destroy(&first);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST(Camera, BadLensSettingsAreReportedOnceAndReplaced) {
    World world;
    Pose pose{"plain", {0, 0, 0}, {0, 0, 0}, 60.0f, 1080, 1920};
    Camera& camera = MakeCamera(world, pose);
    const glm::vec3 point(1, 2, 10);
    // Taken with 60 degrees and the camera's own clip planes. The bad settings below must give the
    // same results, which shows what they are replaced with.
    const glm::vec3 expected = camera.WorldToPixel(point);
    const glm::mat4 expectedProjection = camera.ProjectionMatrix();

    LogCapture log;
    camera.fieldOfView = 0.0f;
    ExpectNear(camera.WorldToPixel(point), expected, 1e-3f);
    // Uses the same bad angle a second time; the count of 1 below shows that the message is not
    // repeated.
    camera.PixelToRay({0, 0});
    EXPECT_EQ(log.Count("Camera on camera: fieldOfView 0.000000 is not between 0 and 180 degrees"), 1);

    camera.fieldOfView = 60.0f;
    camera.nearPlane = 5.0f;
    camera.farPlane = 2.0f;
    // A near plane of 5 lies beyond a far plane of 2. The pair is replaced for the calculation, so
    // the matrix is exactly the earlier one.
    EXPECT_EQ(camera.ProjectionMatrix(), expectedProjection);
    EXPECT_TRUE(log.Contains("clip planes 5.000000 .. 2.000000 need 0 < near < far"));
    // One line for the angle and one for the clip planes, with nothing else logged along the way.
    EXPECT_EQ(log.Lines().size(), 2u);
}
