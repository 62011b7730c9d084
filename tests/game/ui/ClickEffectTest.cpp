/*
 * Plays the press effect of an arrow on simulated time and checks its haptic request, the dip and
 * shrink of its visual child, and the half second during which Isclick stays false. The fixture
 * builds the vibration service for each test, and MakeArrow and MakeBoardManager add objects on
 * demand, since the effect has to recover both with and without a board manager. Requests are read
 * back from a recording haptics backend.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/haptics/NullHaptics.h"
#include "game/board/SortwellGameManager.h"
#include "game/services/Vibration_Manager.h"
#include "game/ui/ClickEffect.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/UiTestKit.h"

using Engine::HapticKind;
using Sortwell::ClickEffect;
using namespace UiKit;

namespace {

class ClickEffectTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        // The pointer is static and would outlast the world of an earlier test, so it is cleared
        // before and after each one. The world member is destroyed only after TearDown, so nothing
        // static still names the board by then.
        Sortwell::SortwellGameManager::instance = nullptr;
        haptics = &BuildVibration(world);
    }
    void TearDown() override {
        Sortwell::SortwellGameManager::instance = nullptr;
        ProcessTest::TearDown();
    }

    // An arrow whose visible part rests at y = 2 with scale 1.5, and the press effect on it.
    ClickEffect& MakeArrow() {
        ClickEffect* effect = nullptr;
        world.Build([&] {
            Engine::GameObject& arrow = world.CreateObject("Arrow");
            visual = &world.CreateObject("Visual", &arrow);
            // The resting pose is set before the effect is added and before the first step, so
            // that the effect records this pose as its original. Three different coordinates would
            // expose a mixed-up axis.
            visual->SetPosition({1.0f, 2.0f, 3.0f});
            visual->SetLocalScale(glm::vec3(1.5f));
            effect = &arrow.AddComponent<ClickEffect>();
            effect->_object = visual;
        });
        world.Step(Frame);
        return *effect;
    }
    // A board manager in authoring mode: it hosts deferred actions and builds nothing.
    Sortwell::SortwellGameManager& MakeBoardManager() {
        Sortwell::SortwellGameManager* manager = nullptr;
        world.Build([&] {
            manager = &world.CreateObject("Board").AddComponent<Sortwell::SortwellGameManager>();
            manager->IsTools = true;
        });
        world.Step(Frame);
        return *manager;
    }
    std::vector<HapticKind> Kinds() const {
        std::vector<HapticKind> kinds;
        for (const auto& r : haptics->Requests()) kinds.push_back(r.kind);
        return kinds;
    }

    Engine::World world;
    Engine::NullHaptics* haptics = nullptr;
    Engine::GameObject* visual = nullptr;
};

TEST_F(ClickEffectTest, APressVibratesDipsAndShrinksThenComesBack) {
    ClickEffect& effect = MakeArrow();
    EXPECT_TRUE(effect.Isclick);
    EXPECT_EQ(effect.originalPosition, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(effect.originalScale, glm::vec3(1.5f));

    effect.EffectClick();
    EXPECT_EQ(Kinds(), std::vector<HapticKind>{HapticKind::LightImpact});
    EXPECT_FALSE(effect.Isclick);
    // The bottom of the dip: the height goes from 2.0 to 1.9 and the scale from 1.5 to 1.35.
    // Another 0.12 s is enough for both to return.
    world.RunFor(0.1);
    EXPECT_NEAR(visual->Position().y, 1.9f, 1e-3f);
    EXPECT_NEAR(visual->LocalScale().x, 0.9f * 1.5f, 1e-3f);
    EXPECT_EQ(visual->Position().x, 1.0f) << "only the height moves";
    world.RunFor(0.12);
    EXPECT_NEAR(visual->Position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(visual->LocalScale().x, 1.5f, 1e-4f);
}

TEST_F(ClickEffectTest, TheArrowIsReadyAgainHalfASecondAfterThePress) {
    for (bool withBoard : {true, false}) {
        SCOPED_TRACE(withBoard ? "deferred on the board manager" : "no board manager");
        Sortwell::SortwellGameManager* board = withBoard ? &MakeBoardManager() : nullptr;
        ClickEffect& effect = MakeArrow();
        effect.EffectClick();
        world.RunFor(0.3);
        EXPECT_FALSE(effect.Isclick) << "a second tap 0.3 s later is refused by the caller";
        // Brings the time since the press to 0.55 s, just past the half second after which Isclick
        // turns true again.
        world.RunFor(0.25);
        EXPECT_TRUE(effect.Isclick);
        effect.EffectClick();
        EXPECT_EQ(haptics->Requests().size(), 2u);
        // Lets the second press recover fully, so no deferred action is pending when the arrow is
        // destroyed.
        world.RunFor(0.6);
        EXPECT_TRUE(effect.Isclick);
        world.Destroy(&effect.GetGameObject());
        // The board goes as well, because the next pass has to run without one. Clearing the
        // recorded requests below lets that pass expect exactly two again.
        if (board) world.Destroy(&board->GetGameObject());
        world.Step(Frame);
        haptics->Clear();
    }
}

TEST_F(ClickEffectTest, WithVibrationOffThePressStillPlaysSilently) {
    ClickEffect& effect = MakeArrow();
    Sortwell::Vibration_Manager::instance->IsVibration = false;
    effect.EffectClick();
    EXPECT_TRUE(haptics->Requests().empty());
    world.RunFor(0.1);
    EXPECT_NEAR(visual->Position().y, 1.9f, 1e-3f);
}

TEST_F(ClickEffectTest, AnArrowDestroyedMidPressLeavesNothingBehind) {
    MakeBoardManager();
    ClickEffect& effect = MakeArrow();
    effect.EffectClick();
    // At 0.05 s the dip is still under way and the half-second recovery is still pending. The full
    // second afterwards runs past both, and the test passes if neither touches the destroyed
    // arrow.
    world.RunFor(0.05);
    world.Destroy(&effect.GetGameObject());
    world.RunFor(1.0);
    SUCCEED();
}

} // namespace
