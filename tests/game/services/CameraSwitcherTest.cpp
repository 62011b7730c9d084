/*
 * Runs a camera timetable in small fixed steps and checks when each camera comes on. Run builds
 * the switcher, gives it the timetable, lets its first frame pass and then measures the activation
 * times from that point. The cameras have to be made beforehand, since the results are indexed by
 * the fixture's camera list and not by timetable entry.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/services/CameraSwitcher.h"

using Sortwell::CameraSwitcher;

namespace {

constexpr float Frame = 1.0f / 60.0f;
// A wait can end between two frames and is noticed on the next one, so a switch may be up to one
// frame off; the small extra absorbs rounding.
constexpr double Slack = 1.0 / 60.0 + 1e-6;

class CameraSwitcherTest : public ::testing::Test {
protected:
    Engine::GameObject& MakeCamera(const std::string& name) {
        Engine::GameObject& object = world.CreateObject(name);
        object.AddComponent<Engine::Camera>();
        // Cameras start inactive, so the first time one is seen active is the moment it was
        // switched on.
        object.SetActive(false);
        cameras.push_back(&object);
        return object;
    }

    // Makes the switcher and notes the game time, after its first frame, at which each camera
    // came on.
    std::vector<std::optional<double>> Run(std::vector<CameraSwitcher::CameraToggle> timetable, double seconds) {
        switcher = &world.CreateObject("Switcher").AddComponent<CameraSwitcher>();
        switcher->cameraToggles = std::move(timetable);
        std::vector<std::optional<double>> cameOn(cameras.size());
        world.Step(Frame); // the switcher's first frame
        start = world.GetTime().GameTime();
        const double end = start + seconds;
        while (world.GetTime().GameTime() < end) {
            world.Step(Frame);
            // Keeps only the first time a camera is seen active; one that never comes on keeps an
            // empty result.
            for (size_t i = 0; i < cameras.size(); ++i)
                if (!cameOn[i] && cameras[i]->IsActiveSelf()) cameOn[i] = world.GetTime().GameTime() - start;
        }
        return cameOn;
    }

    Engine::World world;
    std::vector<Engine::GameObject*> cameras;
    CameraSwitcher* switcher = nullptr;
    double start = 0.0;
};

TEST_F(CameraSwitcherTest, AnEmptyTimetableSwitchesNothing) {
    MakeCamera("Camera0");
    const auto cameOn = Run({}, 1.0);
    EXPECT_FALSE(cameOn[0]);
    EXPECT_EQ(world.Routines().RunningCount(), 0);
}

// Each wait counts from the switch before it, so the times add up.
TEST_F(CameraSwitcherTest, CamerasComeOnAtTheSumOfTheirWaits) {
    Engine::GameObject& a = MakeCamera("Camera0");
    Engine::GameObject& b = MakeCamera("Camera1");
    Engine::GameObject& c = MakeCamera("Camera2");
    const auto cameOn = Run({{&a, 0.0f}, {&b, 2.0f}, {&c, 3.0f}}, 6.0);
    ASSERT_TRUE(cameOn[0] && cameOn[1] && cameOn[2]);
    EXPECT_NEAR(*cameOn[0], Frame, 1e-6) << "the frame after the start";
    EXPECT_NEAR(*cameOn[1], 2.0, Slack);
    EXPECT_NEAR(*cameOn[2], 5.0, Slack);
    EXPECT_EQ(world.Routines().RunningCount(), 0) << "it ends after the last entry";
}

TEST_F(CameraSwitcherTest, AnEntryWithoutACameraStillTakesItsWait) {
    Engine::GameObject& a = MakeCamera("Camera0");
    Engine::GameObject& c = MakeCamera("Camera2");
    const auto cameOn = Run({{&a, 0.5f}, {nullptr, 1.0f}, {&c, 1.0f}}, 3.0);
    ASSERT_TRUE(cameOn[0] && cameOn[1]);
    EXPECT_NEAR(*cameOn[0], 0.5, Slack);
    // Index 1 is Camera2, the second camera made, although it is the third entry. Its time is 0.5
    // + 1.0 + 1.0 = 2.5 s, so the wait of the empty entry is counted.
    EXPECT_NEAR(*cameOn[1], 2.5, Slack);
}

// A camera destroyed before its turn is passed over, and the switcher going stops the rest.
TEST_F(CameraSwitcherTest, ObjectsThatGoAwayDuringTheWaitsAreLeftAlone) {
    Engine::GameObject& a = MakeCamera("Camera0");
    Engine::GameObject& b = MakeCamera("Camera1");
    Engine::GameObject& c = MakeCamera("Camera2");
    world.Destroy(&a);
    cameras.erase(cameras.begin()); // not to be looked at once it is gone
    // The entries fall due at 0.2, 0.4 and 1.4 s. Stopping at 0.6 s leaves the second camera on
    // and the third still waiting when the switcher is destroyed, and the 2 s that follow run past
    // 1.4 s.
    Run({{&a, 0.2f}, {&b, 0.2f}, {&c, 1.0f}}, 0.6);
    EXPECT_TRUE(b.IsActiveSelf());
    world.Destroy(&switcher->GetGameObject());
    world.RunFor(2.0, Frame);
    EXPECT_FALSE(c.IsActiveSelf());
}

} // namespace
