/*
 * Checks that ArrowLocator finds the screen pixel at which a press hits a belt's arrow. Scene
 * builds a camera and a turned belt with an arrow nested below it; one test compares the pixel
 * with the projected box centre and then casts a ray through it. The other spoils one condition at
 * a time and expects no pixel.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/board/ConveyorBelt.h"

using namespace Sortwell;

namespace {

// The pointers refer to objects inside world and are valid only as long as it lives.
struct Scene {
    Engine::World world;
    Engine::Camera* camera = nullptr;
    ConveyorBelt* belt = nullptr;
    Engine::GameObject* arrow = nullptr;

    // A belt whose arrow sits three levels down, as the tap handler expects, off-centre and
    // with a box centre of its own, under a belt that is turned and moved.
    Scene() {
        Engine::GameObject& cameraObject = world.CreateObject("camera");
        cameraObject.tag = "PrimaryCamera";
        cameraObject.SetPosition({0.0f, 0.0f, -20.0f});
        camera = &cameraObject.AddComponent<Engine::Camera>();

        Engine::GameObject& beltObject = world.CreateObject("belt");
        beltObject.SetPosition({1.0f, -0.5f, 0.0f});
        beltObject.SetEulerAngles({0.0f, 0.0f, 30.0f});
        belt = &beltObject.AddComponent<ConveyorBelt>();
        Engine::GameObject& body = world.CreateObject("body", &beltObject);
        body.tag = "ConveyorBelt";
        // The body's box lies behind the arrow's: it spans z -0.5..0.5 and the arrow's -1.2..-0.8,
        // with the camera at z -20. A ray through the arrow therefore meets the arrow first.
        body.AddComponent<Engine::BoxCollider>().size = {4.0f, 1.0f, 1.0f};
        // Two plain links put the arrow at the third level below the belt.
        Engine::GameObject& a = world.CreateObject("a", &beltObject);
        Engine::GameObject& b = world.CreateObject("b", &a);
        arrow = &world.CreateObject("arrow", &b);
        arrow->tag = "Arrow";
        arrow->SetLocalPosition({1.5f, 0.0f, -1.0f});
        auto& box = arrow->AddComponent<Engine::BoxCollider>();
        box.center = {0.2f, 0.1f, 0.0f};
        box.size = {0.4f, 0.4f, 0.4f};
    }
};

} // namespace

TEST(ArrowLocator, PressAtThePixelHitsTheArrow) {
    Scene scene;
    const std::optional<glm::vec2> pixel = ArrowLocator::ArrowPixel(*scene.belt, *scene.camera);
    // The pixel is dereferenced below, so the test must stop here if there is none.
    ASSERT_TRUE(pixel.has_value());
    // Not the screen centre and not the belt's own position: the arrow's box centre.
    const glm::vec3 expected = scene.camera->WorldToPixel(scene.arrow->TransformPoint({0.2f, 0.1f, 0.0f}));
    EXPECT_NEAR(pixel->x, expected.x, 1e-3f);
    EXPECT_NEAR(pixel->y, expected.y, 1e-3f);

    // The ray confirms the result independently of the projection: the pixel must select the arrow
    // and not the body behind it.
    const auto hit = scene.world.Service<Engine::PhysicsWorld>().RaycastFromPixel(*pixel);
    ASSERT_TRUE(hit.has_value());
    ASSERT_TRUE(hit->collider);
    EXPECT_EQ(&hit->collider->GetGameObject(), scene.arrow);
}

TEST(ArrowLocator, NoPixelWithoutAUsableArrow) {
    {
        // A fresh scene for each condition, so that the change made in one block cannot cause the
        // result of the next.
        Scene scene;
        scene.arrow->SetActive(false);
        EXPECT_FALSE(ArrowLocator::ArrowPixel(*scene.belt, *scene.camera).has_value());
    }
    {
        Scene scene;
        scene.arrow->tag = "Untagged";
        EXPECT_FALSE(ArrowLocator::ArrowPixel(*scene.belt, *scene.camera).has_value());
    }
    {
        Scene scene;
        scene.camera->GetGameObject().SetPosition({0.0f, 0.0f, 20.0f});  // the belt is now behind it
        EXPECT_FALSE(ArrowLocator::ArrowPixel(*scene.belt, *scene.camera).has_value());
    }
}
