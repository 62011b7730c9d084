/*
 * Checks how renderers hold their materials, which renderers and lights the registry lists, and
 * where a light points. The registry is asked again after every change, since its lists must
 * follow activation, enabling and destruction. Materials and list entries are compared by
 * identity, not by content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

using namespace Engine;

namespace {

MaterialPtr MakeMaterial(const char* name, glm::vec4 color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}

// Compares addresses, so an equal but different object does not count.
template <class T>
bool IsListed(const std::vector<Ref<T>>& list, const T& item) {
    for (auto& r : list)
        if (r.Get() == &item) return true;
    return false;
}

} // namespace

TEST(MeshRenderer, MaterialListIsACopyUntilWrittenBack) {
    World world;
    auto& renderer = world.CreateObject("cup").AddComponent<MeshRenderer>();
    MaterialPtr body = MakeMaterial("body", glm::vec4(1));
    MaterialPtr neutral = MakeMaterial("neutral", glm::vec4(0.5f));
    MaterialPtr red = MakeMaterial("red", {1, 0, 0, 1});
    renderer.SetMaterials({body, neutral});

    // Read the list, replace entry 1, write it back: only the write-back changes the renderer.
    auto list = renderer.GetMaterials();
    // The copy is shallow: the vector is new, but its pointers still lead to the same materials.
    // Replacing an entry is therefore private to the copy, while editing a material through it
    // would not be.
    list[1] = red;
    EXPECT_EQ(renderer.GetMaterial(1), neutral);
    renderer.SetMaterials(list);
    EXPECT_EQ(renderer.GetMaterial(0), body);
    EXPECT_EQ(renderer.GetMaterial(1), red);
    EXPECT_EQ(renderer.MaterialCount(), 2);

    // A slot the renderer lacks is refused, naming the slot and the object.
    LogCapture log;
    renderer.SetMaterial(2, red);
    EXPECT_EQ(renderer.GetMaterial(-1), nullptr);
    EXPECT_EQ(renderer.MaterialCount(), 2);
    // One line from the refused write and one from the read at -1, in that order. It must hold
    // before the lines are indexed.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].text.find("no slot 2"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("'cup'"), std::string::npos) << log.Lines()[0].text;
}

TEST(RenderRegistry, ListsExactlyTheActiveRenderersAndLights) {
    World world;
    auto& registry = world.Service<RenderRegistry>();
    auto& a = world.CreateObject("a").AddComponent<MeshRenderer>();
    auto& bObject = world.CreateObject("b");
    auto& b = bObject.AddComponent<MeshRenderer>();
    auto& sun = world.CreateObject("sun").AddComponent<Light>();
    EXPECT_TRUE(IsListed(registry.MeshRenderers(), a));
    EXPECT_TRUE(IsListed(registry.MeshRenderers(), b));
    EXPECT_TRUE(IsListed(registry.Lights(), sun));

    bObject.SetActive(false);
    a.SetEnabled(false);
    EXPECT_TRUE(registry.MeshRenderers().empty());
    bObject.SetActive(true);
    // Only b is back: its object was reactivated, while a is still disabled by its own switch.
    EXPECT_EQ(registry.MeshRenderers().size(), 1u);

    world.Destroy(&bObject);
    world.Destroy(&sun.GetGameObject());
    // Destruction completes during the step, so the lists are checked after it.
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(registry.MeshRenderers().empty());
    EXPECT_TRUE(registry.Lights().empty());
}

TEST(Light, ShinesAlongItsObjectsForwardDirection) {
    World world;
    auto& parent = world.CreateObject("rig");
    auto& light = world.CreateObject("sun", &parent).AddComponent<Light>();
    auto close = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(close(light.Direction(), {0, 0, 1}));
    light.GetGameObject().SetLocalEulerAngles({90, 0, 0}); // pitch down
    EXPECT_TRUE(close(light.Direction(), {0, -1, 0}));
    parent.SetLocalEulerAngles({0, 90, 0}); // the parent's turn counts too
    // The pitch has to go first: a light pointing straight down stays at (0, -1, 0) however the
    // parent turns about y. Level again, +z is carried to +x by the parent's 90 degrees.
    light.GetGameObject().SetLocalEulerAngles({0, 0, 0});
    EXPECT_TRUE(close(light.Direction(), {1, 0, 0}));
}
