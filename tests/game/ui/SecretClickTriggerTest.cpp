#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SecretClickTrigger.h"

using UISystems::SecretClickTrigger;

namespace {

constexpr const char* Unlocked = "Secret Unlocked! Showing Test Object.";
// Steps of a quarter second keep the game time exact, so a pause can equal resetTime exactly.
constexpr float Step = 0.25f;

class SecretClickTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([&] {
            Engine::GameObject& buttonObject = world.CreateObject("SettingsButton");
            buttonObject.AddComponent<Engine::RectTransform>();
            button = &buttonObject.AddComponent<Engine::Button>();
            testObject = &world.CreateObject("TestObject");
            trigger = &world.CreateObject("Trigger").AddComponent<SecretClickTrigger>();
            trigger->btnActive = button;
            trigger->testObject = testObject;
        });
        world.Step(Step); // before the first frame: the taps are hooked up and the object hidden
    }

    // Taps with the given pauses (in steps) before each tap; the first tap comes at once.
    void Taps(const std::vector<int>& pausesBefore) {
        for (int pause : pausesBefore) {
            for (int i = 0; i < pause; ++i) world.Step(Step);
            ASSERT_TRUE(button->Press());
        }
    }
    void QuickTaps(int count) { Taps(std::vector<int>(static_cast<size_t>(count), 1)); }

    Engine::LogCapture log;
    Engine::World world;
    Engine::Button* button = nullptr;
    Engine::GameObject* testObject = nullptr;
    SecretClickTrigger* trigger = nullptr;
};

TEST_F(SecretClickTriggerTest, ARunOfQuickTapsRevealsTheObjectAndEachFurtherRunLogsAgain) {
    EXPECT_EQ(trigger->requiredClicks, 7);
    EXPECT_EQ(trigger->resetTime, 1.0f);
    EXPECT_FALSE(testObject->IsActiveSelf()) << "hidden from the start";

    QuickTaps(6);
    EXPECT_FALSE(testObject->IsActiveSelf());
    QuickTaps(1);
    EXPECT_TRUE(testObject->IsActiveSelf());
    EXPECT_EQ(log.Count(Unlocked), 1);
    EXPECT_EQ(trigger->clickCount, 0);

    // Shown it stays; logging again takes a whole new run.
    QuickTaps(6);
    EXPECT_EQ(log.Count(Unlocked), 1);
    QuickTaps(1);
    EXPECT_EQ(log.Count(Unlocked), 2);
    EXPECT_TRUE(testObject->IsActiveSelf());
}

struct PauseCase {
    const char* name;
    std::vector<int> pauses; // steps before each tap
    bool IsRevealed;
    int countAfter;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class SecretClickPauseTest : public SecretClickTriggerTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(SecretClickPauseTest, APauseLongerThanResetTimeStartsTheRunAgain) {
    Taps(GetParam().pauses);
    EXPECT_EQ(testObject->IsActiveSelf(), GetParam().IsRevealed);
    EXPECT_EQ(log.Count(Unlocked), GetParam().IsRevealed ? 1 : 0);
    EXPECT_EQ(trigger->clickCount, GetParam().countAfter);
}

// A pause of 4 steps is exactly resetTime; 5 steps is longer.
INSTANTIATE_TEST_SUITE_P(
    SecretClick, SecretClickPauseTest,
    ::testing::Values(PauseCase{"PausesOfExactlyResetTimeKeepTheRun", {4, 4, 4, 4, 4, 4, 4}, true, 0},
                      PauseCase{"OneLongPauseCountsItsTapAsTheFirst", {1, 1, 1, 1, 5, 1, 1, 1, 1, 1}, false, 6},
                      PauseCase{"SevenTapsAfterTheLongPauseReveal", {1, 1, 1, 1, 5, 1, 1, 1, 1, 1, 1}, true, 0},
                      PauseCase{"ALongPauseJustBeforeTheLastTap", {1, 1, 1, 1, 1, 1, 5}, false, 1}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

TEST_F(SecretClickTriggerTest, WithoutAnObjectTheRunStillLogs) {
    trigger->testObject = nullptr;
    QuickTaps(7);
    EXPECT_EQ(log.Count(Unlocked), 1);
}

} // namespace
