#include <string>

#include "ContentTestKit.h"
#include "engine/core/LogCapture.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/NullHaptics.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/state/PlayerPrefsManager.h"

using namespace ContentKit;
using UISystems::GameState;
using UISystems::PlayerPrefsManager;
using UISystems::UIManager;

namespace {

// The settings panel of the game scene, pressed the way a player presses it.
class SettingsScreenTest : public SceneTest {
protected:
    void Open() {
        world->Service<Engine::StoreService>();
        PlayerPrefsManager::SetInt("First", 1); // a later launch: the menu comes first
        Load(Repeated(LevelData{}));
        ASSERT_EQ(UIManager::gameState, GameState::MENU);
        TapNamed("MenuSettingsButton");
        ASSERT_EQ(UIManager::gameState, GameState::SETTINGS);
    }
    void TapNamed(const std::string& name) {
        Engine::GameObject& object = Named(name);
        ASSERT_TRUE(object.IsActiveInHierarchy()) << name << " is not showing";
        Tap(object.GetComponent<Engine::RectTransform>()->ScreenCenter());
        world->RunFrames(2);
    }
    bool IsShowing(const std::string& name) { return Named(name).IsActiveInHierarchy(); }
    Engine::InputField& Field(const std::string& name) { return *Named(name).GetComponent<Engine::InputField>(); }
    Engine::HapticsService& Haptics() { return world->Service<Engine::Haptics>().Service(); }
    Engine::NullHaptics& Recorded() { return dynamic_cast<Engine::NullHaptics&>(Haptics()); }
};

TEST_F(SettingsScreenTest, EachSwitchShowsOneStateAndTheShownOneFlipsIt) {
    Open();
    struct Row {
        const char* key;
        int (*saved)();
    };
    for (Row row : {Row{"Music", &PlayerPrefsManager::GetMusicState}, Row{"Sound", &PlayerPrefsManager::GetSoundState},
                    Row{"Vibration", &PlayerPrefsManager::GetVibrationState}}) {
        SCOPED_TRACE(row.key);
        const std::string on = std::string(row.key) + "OnButton", off = std::string(row.key) + "OffButton";
        EXPECT_TRUE(IsShowing(on));
        EXPECT_FALSE(IsShowing(off));
        TapNamed(on);
        EXPECT_FALSE(IsShowing(on));
        EXPECT_TRUE(IsShowing(off));
        EXPECT_EQ(row.saved(), 0);
        TapNamed(off);
        EXPECT_TRUE(IsShowing(on));
        EXPECT_EQ(row.saved(), 1);
    }
    EXPECT_FALSE(Audio_Manager::instance->soundMute);
    EXPECT_FALSE(Audio_Manager::instance->musicMute);
    // Vibration came back on once: one confirming buzz.
    int selections = 0;
    for (const auto& request : Recorded().Requests()) selections += request.kind == Engine::HapticKind::Selection;
    EXPECT_EQ(selections, 1);
}

TEST_F(SettingsScreenTest, TheFieldsShowTheTuningAndSaveWhatIsTyped) {
    Open();
    Engine::InputField& amplitude = Field("AmplitudeInput");
    Engine::InputField& duration = Field("DurationInput");
    EXPECT_EQ(amplitude.text, std::to_string(Engine::HapticsService::DefaultLightImpactAmplitude));
    EXPECT_EQ(duration.text, std::to_string(Engine::HapticsService::DefaultLightImpactDuration));

    TapNamed("AmplitudeInput");
    ASSERT_TRUE(amplitude.IsFocused());
    amplitude.TypeText("\b\b\b75x"); // the field takes digits only
    TapNamed("DurationInput");
    duration.TypeText("\b\b\b35");
    TapNamed("SaveVibrationButton");
    EXPECT_EQ(Haptics().LightImpactAmplitude(), 75);
    EXPECT_EQ(Haptics().LightImpactDuration(), 35);

    // An emptied field stops the save and the panel goes on.
    TapNamed("AmplitudeInput");
    amplitude.TypeText("\b\b");
    TapNamed("SaveVibrationButton");
    EXPECT_EQ(Haptics().LightImpactAmplitude(), 75);
    TapNamed("CloseSettingsButton");
    EXPECT_EQ(UIManager::gameState, GameState::MENU);
    TapNamed("MenuSettingsButton");
    EXPECT_EQ(amplitude.text, "75") << "opening again shows what the service holds";
}

// The tester's run: quick taps on the panel's title reveal the test object; the title does
// nothing else, so the panel stays open through the run.
TEST_F(SettingsScreenTest, SevenQuickTapsOnTheTitleShowTheTestObject) {
    Open();
    Engine::GameObject& testObject = Named("TestObject");
    EXPECT_FALSE(testObject.IsActiveSelf());
    Engine::LogCapture log;
    for (int tap = 0; tap < 7; ++tap) {
        EXPECT_FALSE(testObject.IsActiveSelf()) << tap;
        TapNamed("SettingsTitleButton");
        ASSERT_EQ(UIManager::gameState, GameState::SETTINGS);
        world->RunFor(0.3);
    }
    EXPECT_TRUE(testObject.IsActiveInHierarchy());
    EXPECT_EQ(log.Count("Secret Unlocked! Showing Test Object."), 1);
}

} // namespace
