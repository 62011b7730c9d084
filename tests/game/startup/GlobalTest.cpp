/*
 * Checks that one global holder lives on through scene loads while later ones remove themselves,
 * and that adding TestClick starts the publisher services. The first holder takes the static
 * instance and becomes persistent; a holder that wakes while the instance is taken destroys its
 * own object and the children under it. Once the first is destroyed, the next holder made takes
 * the instance.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/PublisherService.h"
#include "game/startup/Global.h"
#include "game/startup/TestClick.h"

using Sortwell::Global;

namespace {

constexpr float Frame = 1.0f / 60.0f;

class GlobalTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Both values are static and carry over from test to test, so they are cleared before and
    // after each one.
    static void Reset() {
        Global::instance = nullptr;
        Global::IsInitialized = false;
    }

    // A holder with one child, as a scene would bring it.
    Global& MakeHolder(const std::string& name) {
        Global* global = nullptr;
        // Holder and child are made in one build, so the child is already in place when the holder
        // decides whether to stay.
        world.Build([&] {
            Engine::GameObject& holder = world.CreateObject(name);
            world.CreateObject(name + "Child", &holder);
            global = &holder.AddComponent<Global>();
        });
        // A holder made while another has the instance removes itself, so this reference should
        // not be kept across steps in that case.
        return *global;
    }

    Engine::World world;
};

TEST_F(GlobalTest, TheFirstHolderSurvivesSceneLoadsAndALaterOneRemovesItselfWithItsChildren) {
    auto& scenes = world.Service<Engine::SceneManager>();
    scenes.RegisterScene("Loading", [this](Engine::World&) { MakeHolder("First"); });
    scenes.RegisterScene("Game", [this](Engine::World&) { MakeHolder("Second"); });

    scenes.LoadScene("Loading");
    world.Step(Frame);
    Global* first = Global::instance.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().name, "First");
    EXPECT_TRUE(first->GetGameObject().IsPersistent());
    EXPECT_TRUE(Global::IsInitialized);

    // The second round loads the same scene again, to show that the first holder outlasts repeated
    // loads and that no later holders pile up.
    for (int reload = 0; reload < 2; ++reload) {
        scenes.LoadScene("Game");
        world.Step(Frame);
        // The extra step gives the later holder's removal time to finish before the lookups by
        // name.
        world.Step(Frame);
        EXPECT_EQ(Global::instance.Get(), first);
        EXPECT_NE(world.Find("First"), nullptr);
        EXPECT_NE(world.Find("FirstChild"), nullptr);
        EXPECT_EQ(world.Find("Second"), nullptr) << "the later holder is gone";
        EXPECT_EQ(world.Find("SecondChild"), nullptr) << "with everything under it";
    }
}

TEST_F(GlobalTest, AHolderComesBackAfterTheFirstOneWasDestroyed) {
    Global& first = MakeHolder("First");
    world.Destroy(&first.GetGameObject());
    world.Step(Frame);
    EXPECT_EQ(Global::instance.Get(), nullptr);
    Global& second = MakeHolder("Second");
    EXPECT_EQ(Global::instance.Get(), &second);
}

TEST_F(GlobalTest, TestClickStartsThePublisherServicesAtCreation) {
    EXPECT_FALSE(world.Service<Engine::PublisherService>().IsInitialized());
    world.Build([&] { world.CreateObject("Publisher").AddComponent<Sortwell::TestClick>(); });
    // No step runs between the build and this check, so the start has to happen at creation and
    // not in a first frame.
    EXPECT_TRUE(world.Service<Engine::PublisherService>().IsInitialized());
}

} // namespace
