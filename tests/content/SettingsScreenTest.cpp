#include <string>

#include "ContentTestKit.h"
#include "engine/core/LogCapture.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/NullHaptics.h"
#include "engine/input/Input.h"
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
    void PressEscape() {
        world->Service<Engine::Input>().FeedKeyDown(Engine::Key::Escape);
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

// The panel closes the ways a player expects, each the way Close does (back to the screen it
// was opened from); a tap on the card between its controls keeps it open.
TEST_F(SettingsScreenTest, CloseEscapeAndATapAroundTheCardCloseThePanel) {
    enum class Way { Close, Escape, TapAbove, TapBelow };
    const std::pair<Way, const char*> ways[] = {
        {Way::Close, "Close"}, {Way::Escape, "Escape"}, {Way::TapAbove, "a tap above the card"},
        {Way::TapBelow, "a tap below the card"}};
    // A level without a tutorial step, so the game comes straight to the board.
    world->Service<Engine::StoreService>();
    PlayerPrefsManager::SetInt("LEVEL", 2);
    Open();
    for (const auto& [way, what] : ways) {
        SCOPED_TRACE(what);
        if (UIManager::gameState != GameState::SETTINGS) TapNamed("MenuSettingsButton");
        ASSERT_EQ(UIManager::gameState, GameState::SETTINGS);
        world->RunFor(0.7);
        // Blank card: beside the title, and between the last switch and the fields.
        Tap(Named("SettingsTitle").GetComponent<Engine::RectTransform>()->ScreenCenter() + glm::vec2(380.0f, 0.0f));
        Tap(Named("Divider").GetComponent<Engine::RectTransform>()->ScreenCenter());
        ASSERT_EQ(UIManager::gameState, GameState::SETTINGS) << "a tap on the card closed it";
        switch (way) {
        case Way::Close: TapNamed("CloseSettingsButton"); break;
        case Way::Escape: PressEscape(); break;
        case Way::TapAbove: Tap({540.0f, 1880.0f}); break;
        case Way::TapBelow: Tap({540.0f, 40.0f}); break;
        }
        EXPECT_EQ(UIManager::gameState, GameState::MENU);
        world->RunFor(0.7);
    }

    // Opened over the board, it goes back to the game; a field being edited lets go of the keys.
    UIManager::instance->CloseMenu();
    world->RunFor(0.7);
    ASSERT_EQ(UIManager::gameState, GameState::GAME);
    TapNamed("SettingsButton");
    ASSERT_EQ(UIManager::gameState, GameState::SETTINGS);
    world->RunFor(0.7);
    TapNamed("AmplitudeInput");
    ASSERT_TRUE(Field("AmplitudeInput").IsFocused());
    PressEscape();
    EXPECT_EQ(UIManager::gameState, GameState::GAME);
    EXPECT_FALSE(Field("AmplitudeInput").IsFocused());
}

} // namespace
