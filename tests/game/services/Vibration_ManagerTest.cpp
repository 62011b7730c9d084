/*
 * Checks which haptic requests get through the vibration manager, using a null service that
 * records them. Static requests go through the manager that holds the instance, which passes them
 * on or drops them according to its IsVibration switch. That switch changes through SetVibration,
 * which also saves it, or through GetData, which reads the saved value.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/NullHaptics.h"
#include "game/services/Vibration_Manager.h"
#include "game/state/PlayerPrefsManager.h"

using Engine::HapticKind;
using Sortwell::Vibration_Manager;
using UISystems::PlayerPrefsManager;

namespace {

class VibrationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vibration_Manager::instance = nullptr;
        auto service = std::make_unique<Engine::NullHaptics>();
        // The pointer is taken before the service is moved away; from then on the world's haptics
        // own the recorder and the fixture only looks into it.
        haptics = service.get();
        world.Service<Engine::Haptics>().SetService(std::move(service));
        manager = &world.CreateObject("Vibration").AddComponent<Vibration_Manager>();
    }
    void TearDown() override { Vibration_Manager::instance = nullptr; }

    // Returns the recorded kinds in the order they were requested, and checks on the way that none
    // of them was forced.
    std::vector<HapticKind> Kinds() const {
        std::vector<HapticKind> kinds;
        for (const auto& r : haptics->Requests()) {
            EXPECT_FALSE(r.IsForced);
            kinds.push_back(r.kind);
        }
        return kinds;
    }

    Engine::World world;
    Engine::NullHaptics* haptics = nullptr;
    Vibration_Manager* manager = nullptr;
};

TEST_F(VibrationManagerTest, RequestsPassUnforcedBeforeTheSavedSwitchIsRead) {
    EXPECT_EQ(Vibration_Manager::instance.Get(), manager);
    Vibration_Manager::Request(HapticKind::LightImpact);
    Vibration_Manager::Request(HapticKind::Failure);
    EXPECT_EQ(Kinds(), (std::vector<HapticKind>{HapticKind::LightImpact, HapticKind::Failure}));
}

TEST_F(VibrationManagerTest, SwitchedOffNothingReachesTheService) {
    PlayerPrefsManager::SetVibrationState(0);
    // Saving the state does not reach the manager by itself; GetData has to read it.
    manager->GetData();
    EXPECT_FALSE(manager->IsVibration);
    Vibration_Manager::Request(HapticKind::Failure);
    Vibration_Manager::Request(HapticKind::LightImpact);
    manager->SetVibration(false);
    EXPECT_TRUE(haptics->Requests().empty());
    EXPECT_EQ(PlayerPrefsManager::GetVibrationState(), 0);
}

TEST_F(VibrationManagerTest, SwitchingOnSavesAndConfirmsWithOneSelection) {
    // Goes off first, so that the next call is a real change from off to on. The single Selection
    // in the record also shows that switching off makes no request.
    manager->SetVibration(false);
    manager->SetVibration(true);
    EXPECT_EQ(PlayerPrefsManager::GetVibrationState(), 1);
    EXPECT_EQ(Kinds(), (std::vector<HapticKind>{HapticKind::Selection}));
}

TEST_F(VibrationManagerTest, OnlyASavedOneMeansOn) {
    // 2 and -1 turn vibration off, so the saved value is compared with 1 and not merely tested for
    // being nonzero.
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto [saved, on] : cases) {
        PlayerPrefsManager::SetVibrationState(saved);
        manager->GetData();
        EXPECT_EQ(manager->IsVibration, on) << saved;
    }
}

TEST_F(VibrationManagerTest, ASecondManagerStaysIdleUntilTheFirstIsGone) {
    auto* second = &world.CreateObject("Vibration2").AddComponent<Vibration_Manager>();
    EXPECT_EQ(Vibration_Manager::instance.Get(), manager);
    world.Destroy(&manager->GetGameObject());
    world.Step(1.0f / 60);
    // The instance is empty at this point, so the request is dropped without an error although a
    // second manager still exists.
    Vibration_Manager::Request(HapticKind::Success);
    EXPECT_TRUE(haptics->Requests().empty()) << "the idle manager did not take over by itself";
    auto* third = &world.CreateObject("Vibration3").AddComponent<Vibration_Manager>();
    EXPECT_EQ(Vibration_Manager::instance.Get(), third);
    EXPECT_NE(second, third);
}

} // namespace
