/*
 * Checks the settings panel by building a real one in a world, stepping frames so that it takes up
 * the saved state, and then driving its switches and text fields as a player would. MakePanel
 * creates the objects and hands back plain pointers into them; the UISettingTest fixture holds one
 * such panel and records sounds and saved values through service callbacks. Saved values have to
 * be in place before the first stepped frame, because the tests expect the panel to show them from
 * then on. Tests that need several games in a row make their own worlds and call ResetAll before
 * each run.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/NullHaptics.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/StoreService.h"
#include "engine/ui/InputField.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/ProcessTest.h"
#include "game/ui/UISetting.h"
#include "game/ui/UIToggle.h"
#include "game/ui/UIToggleGroup.h"
#include "game/ui/UIToggleSwitch.h"
#include "game/ui/UiTestKit.h"

using UISystems::PlayerPrefsManager;
using UISystems::UIToggleSwitch;
using namespace UiKit;

namespace {

// One switch as the panel has it: a group holding the switch, with its on and off pictures.
struct SwitchParts {
    UIToggleSwitch* toggleSwitch = nullptr;
    UISystems::UIToggle* on = nullptr;
    UISystems::UIToggle* off = nullptr;
    // Which picture shows: "on", "off", or "both"/"none" when the group has gone wrong.
    std::string Shown() const {
        // Each picture is asked on its own, so a group that lets both show or hides both is told
        // apart from a working one. Both pointers must be set: a default SwitchParts holds nulls,
        // so call this only on parts that came from MakeSwitch.
        bool isOn = on->Visible(), isOff = off->Visible();
        return isOn && isOff ? "both" : isOn ? "on" : isOff ? "off" : "none";
    }
};

// Builds a holder named after the switch with two child pictures, for example "Music" with
// "MusicOn" and "MusicOff". The returned pointers own nothing and are good only as long as the
// world keeps the objects.
SwitchParts MakeSwitch(Engine::World& world, Engine::GameObject& parent, const std::string& name) {
    SwitchParts parts;
    Engine::GameObject& holder = world.CreateObject(name, &parent);
    auto& group = holder.AddComponent<UISystems::UIToggleGroup>();
    parts.toggleSwitch = &holder.AddComponent<UIToggleSwitch>();
    parts.on = &world.CreateObject(name + "On", &holder).AddComponent<UISystems::UIToggle>();
    parts.off = &world.CreateObject(name + "Off", &holder).AddComponent<UISystems::UIToggle>();
    // Both pictures join the same group; with separate groups nothing would tie one picture to the
    // other, and Shown could report "both" or "none".
    parts.on->group = parts.off->group = &group;
    parts.toggleSwitch->ToggleOn = parts.on;
    parts.toggleSwitch->ToggleOff = parts.off;
    return parts;
}

// A fresh directory per test, removed with everything in it.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device seed;
        // The process id together with a random number keeps test processes running side by side
        // from sharing, and then deleting, each other's directory.
        path = std::filesystem::temp_directory_path() /
               ("sortwell-settings-" + std::to_string(::getpid()) + "-" + std::to_string(seed()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // With an error code the removal reports failure instead of throwing, and an exception
        // leaving a destructor would end the whole test process.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
};

// The panel with its managers: an audio manager with music and one sound, the vibration
// manager on a recording haptics service, three switches and the two tuning fields.
struct Panel {
    Sortwell::Audio_Manager* audio = nullptr;
    Sortwell::Vibration_Manager* vibration = nullptr;
    // A plain pointer to the recorder; MakePanel gives its ownership to the world's haptics
    // service.
    Engine::NullHaptics* haptics = nullptr;
    UISystems::UISetting* setting = nullptr;
    SwitchParts music, sound, haptic, symbols;
    Engine::InputField* amplitude = nullptr;
    Engine::InputField* duration = nullptr;
    Engine::Text* hint = nullptr;

    // Relies on MakePanel adding the music as the first sound. The source must exist already,
    // which it does as soon as MakePanel returns: the first start-up test asks before any frame is
    // stepped.
    bool IsMusicPlaying() const { return audio->sounds[0]->Source->IsPlaying(); }
    int Selections() const {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise, so a selection, a failure and another
        // selection count as 2.
        for (const auto& request : haptics->Requests()) count += request.kind == Engine::HapticKind::Selection;
        return count;
    }
    Engine::HapticsService& Service() const { return *haptics; }
};

Panel MakePanel(Engine::World& world) {
    Panel p;
    auto service = std::make_unique<Engine::NullHaptics>();
    // The pointer has to be taken before the move below, which leaves the unique_ptr null.
    p.haptics = service.get();
    world.Service<Engine::Haptics>().SetService(std::move(service));
    // Everything is created and wired inside one Build call, so no frame is stepped while the
    // panel still lacks a switch or a field. The caller has to step the first frame itself, which
    // leaves room to add listeners before it.
    world.Build([&] {
        Engine::GameObject& audio = world.CreateObject("Audio_Manager");
        p.audio = &audio.AddComponent<Sortwell::Audio_Manager>();
        auto music = std::make_shared<Sortwell::Sound>();
        music->name = "Music";
        music->audioType = Sortwell::AudioType::Music;
        music->loop = true;
        music->Clip = Engine::AudioClip::Silent("Music", 20.0f);
        // The music must stay the first entry, since IsMusicPlaying looks at index 0.
        p.audio->sounds.push_back(music);
        // The click keeps the default audio type. The mute test depends on that default following
        // the sound switch and not the music switch.
        auto click = std::make_shared<Sortwell::Sound>();
        click->name = "Click";
        click->Clip = Engine::AudioClip::Silent("Click", 0.2f);
        p.audio->sounds.push_back(click);
        p.vibration = &world.CreateObject("Vibration_Manager").AddComponent<Sortwell::Vibration_Manager>();

        Engine::GameObject& panel = world.CreateObject("SettingsPanel");
        p.music = MakeSwitch(world, panel, "Music");
        p.sound = MakeSwitch(world, panel, "Sound");
        p.haptic = MakeSwitch(world, panel, "Vibration");
        p.symbols = MakeSwitch(world, panel, "Symbols");
        p.amplitude = &world.CreateObject("AmplitudeInput", &panel).AddComponent<Engine::InputField>();
        p.duration = &world.CreateObject("DurationInput", &panel).AddComponent<Engine::InputField>();
        p.setting = &panel.AddComponent<UISystems::UISetting>();
        p.setting->_toggleSwitchMusic = p.music.toggleSwitch;
        p.setting->_toggleSwitchSound = p.sound.toggleSwitch;
        p.setting->_toggleSwitchHaptic = p.haptic.toggleSwitch;
        p.setting->_toggleSwitchSymbols = p.symbols.toggleSwitch;
        p.setting->_inputAmplitude = p.amplitude;
        p.setting->_inputDuration = p.duration;
        p.hint = &world.CreateObject("VibrationHint", &panel).AddComponent<Engine::Text>();
        p.setting->vibrationHint = p.hint;
    });
    return p;
}

class UISettingTest : public ProcessTest {
protected:
    // Called by each test rather than from a set-up method, so that a test can save values or
    // build screens first. The listeners are added before any frame is stepped, so whatever the
    // panel plays or saves in its first frame is recorded too.
    void Make() {
        p = MakePanel(world);
        world.Service<Engine::AudioSystem>().onPlay.Add(
            [this](const Engine::AudioClip& clip, bool) { played.push_back(clip.name); });
        // Each write becomes text such as "SYMBOLS=1", which lets a test compare keys, values and
        // order in one go.
        world.Service<Engine::StoreService>().onWrite.Add(
            [this](const std::string& key, int value) { writes.push_back(key + "=" + std::to_string(value)); });
    }

    Engine::World world;
    Panel p;
    std::vector<std::string> played;
    std::vector<std::string> writes;
};

// For tests that start several games in a row, each in a world of its own.
class UISettingRunsTest : public ProcessTest {};

// --- start-up ---

TEST_F(UISettingTest, ANewPlayerHearsTheMusicFromTheFirstFrame) {
    Make();
    EXPECT_FALSE(p.IsMusicPlaying()) << "nothing plays before the panel's first frame";
    world.Step(Frame);
    EXPECT_TRUE(p.IsMusicPlaying());
    EXPECT_EQ(played, std::vector<std::string>{"Music"});
    EXPECT_FALSE(p.audio->soundMute);
    EXPECT_TRUE(p.vibration->IsVibration);
    EXPECT_EQ(p.music.Shown(), "on");
    EXPECT_EQ(p.sound.Shown(), "on");
    EXPECT_EQ(p.haptic.Shown(), "on");
    // Showing the defaults must not store them: a new player has nothing saved until a switch is
    // really used.
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(p.Selections(), 0) << "the switch was not turned on by the player";
}

// Each case is a separate start with its own world and saved values. Loading a value and a
// player's change both move a switch, so the test makes sure that loading has none of the side
// effects of a change.
TEST_F(UISettingRunsTest, SavedSwitchesAreShownWithoutBeingWrittenBackOrVibrating) {
    struct Case {
        int music, sound, vibration;
        const char *musicShown, *soundShown, *hapticShown;
    };
    for (Case c : {Case{0, 0, 0, "off", "off", "off"}, Case{1, 0, 1, "on", "off", "on"},
                   Case{0, 1, 7, "off", "on", "off"}}) { // a vibration state other than 1 is off
        SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sound) + std::to_string(c.vibration));
        ResetAll();
        Engine::World local;
        PlayerPrefsManager::SetMusicState(c.music);
        PlayerPrefsManager::SetSoundState(c.sound);
        PlayerPrefsManager::SetVibrationState(c.vibration);
        std::vector<std::string> localWrites;
        // The listener joins after the three saves above, so the list holds only what the panel
        // itself writes.
        local.Service<Engine::StoreService>().onWrite.Add(
            [&](const std::string& key, int value) { localWrites.push_back(key + "=" + std::to_string(value)); });
        Panel panel = MakePanel(local);
        // Several frames are run rather than one, so that a write or vibration coming a little
        // late would still be caught.
        local.RunFrames(3);
        EXPECT_EQ(panel.music.Shown(), c.musicShown);
        EXPECT_EQ(panel.sound.Shown(), c.soundShown);
        EXPECT_EQ(panel.haptic.Shown(), c.hapticShown);
        EXPECT_EQ(panel.IsMusicPlaying(), c.music != 0);
        EXPECT_EQ(panel.audio->soundMute, c.sound == 0);
        EXPECT_EQ(panel.vibration->IsVibration, c.vibration == 1);
        EXPECT_TRUE(localWrites.empty());
        EXPECT_TRUE(panel.haptics->Requests().empty());
        // In the third case the stored 7 is still 7 afterwards: the panel treats it as off without
        // tidying it to 0.
        EXPECT_EQ(PlayerPrefsManager::GetVibrationState(), c.vibration);
    }
}

// There is no audio manager, no vibration manager and no recording haptics here, and only the
// music switch is assigned. The panel has to cope with the missing managers as well as with its
// unassigned switches and fields.
TEST_F(UISettingTest, WithoutManagersThePanelStillComesUpAndSwitches) {
    SwitchParts music;
    world.Build([&] {
        Engine::GameObject& panel = world.CreateObject("SettingsPanel");
        music = MakeSwitch(world, panel, "Music");
        panel.AddComponent<UISystems::UISetting>()._toggleSwitchMusic = music.toggleSwitch;
    });
    world.RunFrames(2);
    EXPECT_EQ(music.Shown(), "on");
    music.toggleSwitch->SetValue(false);
    EXPECT_EQ(music.Shown(), "off");
}

// --- the switches ---

TEST_F(UISettingTest, TurningVibrationOnGivesOneSelectionVibrationAndOffGivesNone) {
    // Saved as off before the panel exists, so that the SetValue(true) below is a real change and
    // not a repeat of the default.
    PlayerPrefsManager::SetVibrationState(0);
    Make();
    world.Step(Frame);
    ASSERT_EQ(p.haptic.Shown(), "off");

    p.haptic.toggleSwitch->SetValue(true);
    EXPECT_EQ(p.Selections(), 1);
    // The total is checked beside the selections, so an extra request of another kind would not go
    // unnoticed.
    EXPECT_EQ(p.haptics->Requests().size(), 1u);
    EXPECT_TRUE(p.vibration->IsVibration);
    EXPECT_EQ(PlayerPrefsManager::GetVibrationState(), 1);
    EXPECT_EQ(p.haptic.Shown(), "on");

    p.haptic.toggleSwitch->SetValue(false);
    EXPECT_EQ(p.haptics->Requests().size(), 1u) << "switching off asks for nothing";
    EXPECT_FALSE(p.vibration->IsVibration);
    EXPECT_EQ(PlayerPrefsManager::GetVibrationState(), 0);
    // The request goes through the manager rather than straight to the service, because the
    // manager is what holds it back while vibration is off.
    Sortwell::Vibration_Manager::Request(Engine::HapticKind::Failure);
    EXPECT_EQ(p.haptics->Requests().size(), 1u) << "and nothing passes while it is off";
}

TEST_F(UISettingTest, SoundAndMusicSwitchesMuteAndSaveTheirKind) {
    // The recorded list tells the whole story at the end: the start adds "Music", the muted click
    // adds nothing, the second click adds "Click", and switching the music back on adds "Music"
    // again.
    Make();
    world.Step(Frame);
    p.sound.toggleSwitch->SetValue(false);
    EXPECT_TRUE(p.audio->soundMute);
    EXPECT_EQ(PlayerPrefsManager::GetSoundState(), 0);
    EXPECT_TRUE(p.IsMusicPlaying()) << "sound effects off leaves the music";
    p.audio->play("Click");

    p.music.toggleSwitch->SetValue(false);
    EXPECT_TRUE(p.audio->musicMute);
    EXPECT_FALSE(p.IsMusicPlaying());
    EXPECT_EQ(PlayerPrefsManager::GetMusicState(), 0);

    p.sound.toggleSwitch->SetValue(true);
    // The music is still muted here, so this click also proves that muting the music leaves sound
    // effects alone.
    p.audio->play("Click");
    p.music.toggleSwitch->SetValue(true);
    EXPECT_TRUE(p.IsMusicPlaying());
    EXPECT_EQ(PlayerPrefsManager::GetMusicState(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetSoundState(), 1);
    // The muted click never sounded; the one after switching back did.
    EXPECT_EQ(played, (std::vector<std::string>{"Music", "Click", "Music"}));
}

TEST_F(UISettingRunsTest, TheSwitchesComeBackAfterTheGameIsClosedAndOpenedAgain) {
    // Declared before the second world so that it is destroyed after it: the store is let go
    // before the directory holding its file is removed.
    TempDir dir;
    const std::string file = dir.File("save.db");
    ResetAll();
    {
        // The inner scope ends the first world before the second one opens the same file, so the
        // later values can only have come through the disk. The store is set before the panel is
        // made, or the panel would read and save elsewhere.
        Engine::World first;
        first.Service<Engine::StoreService>().SetStore(Engine::OpenSqliteStore(file));
        Panel panel = MakePanel(first);
        first.Step(Frame);
        // Three switches are moved away from their defaults and sound is left alone, so the second
        // run shows both restored values and an untouched default.
        panel.music.toggleSwitch->SetValue(false);
        panel.haptic.toggleSwitch->SetValue(false);
        panel.symbols.toggleSwitch->SetValue(true);
    }
    // IsSymbolsShown is static and outlives the first world; a value left over from that run could
    // hide a failed load.
    ResetAll();
    Engine::World second;
    second.Service<Engine::StoreService>().SetStore(Engine::OpenSqliteStore(file));
    Panel panel = MakePanel(second);
    second.Step(Frame);
    EXPECT_EQ(panel.music.Shown(), "off");
    EXPECT_EQ(panel.sound.Shown(), "on");
    EXPECT_EQ(panel.haptic.Shown(), "off");
    EXPECT_EQ(panel.symbols.Shown(), "on");
    EXPECT_TRUE(UISystems::UISetting::IsSymbolsShown);
    EXPECT_FALSE(panel.IsMusicPlaying());
    EXPECT_FALSE(panel.vibration->IsVibration);
    EXPECT_TRUE(panel.haptics->Requests().empty());
    ResetAll();
}

// The colour-blind aid is off until the player asks for it, then saved like the other switches.
TEST_F(UISettingTest, TheSymbolsSwitchStartsOffAndSavesUnderItsOwnKey) {
    Make();
    world.Step(Frame);
    EXPECT_EQ(p.symbols.Shown(), "off");
    EXPECT_FALSE(UISystems::UISetting::IsSymbolsShown);
    EXPECT_TRUE(writes.empty()) << "bringing the panel up saves nothing";
    // The static flag and the saved value change together on each flip, so code that reads
    // IsSymbolsShown needs no pointer to the panel.
    p.symbols.toggleSwitch->SetValue(true);
    EXPECT_TRUE(UISystems::UISetting::IsSymbolsShown);
    EXPECT_EQ(PlayerPrefsManager::GetSymbolsState(), 1);
    p.symbols.toggleSwitch->SetValue(false);
    EXPECT_FALSE(UISystems::UISetting::IsSymbolsShown);
    EXPECT_EQ(writes, (std::vector<std::string>{"SYMBOLS=1", "SYMBOLS=0"}));
    EXPECT_EQ(p.Selections(), 0) << "only the vibration switch buzzes";
}

// --- the light-vibration fields ---

TEST_F(UISettingTest, OpeningThePanelFromEitherPlaceShowsTheLightVibrationTuning) {
    Screens s = BuildScreens(world);
    Make();
    world.Step(Frame);
    // The values change after the panel's first frame, so the fields can be right only if they are
    // filled when the panel opens and not just once at the start.
    p.Service().SetLightImpactAmplitude(77);
    p.Service().SetLightImpactDuration(int64_t{5'000'000'000}); // wider than 32 bits
    s.ui->SetSettings();
    EXPECT_EQ(p.amplitude->text, "77");
    EXPECT_EQ(p.duration->text, "5000000000");

    // Unsaved edits are replaced by what the service holds the next time the panel opens.
    p.amplitude->SetText("12");
    s.ui->CloseSettings();
    p.Service().SetLightImpactDuration(15);
    s.ui->SetSettingsOnMenu();
    EXPECT_EQ(p.amplitude->text, "77");
    EXPECT_EQ(p.duration->text, "15");
}

TEST_F(UISettingTest, ALaterPanelTakesTheOpenNotificationAndAGoneOneIsNotCalled) {
    Screens s = BuildScreens(world);
    Make();
    world.Step(Frame);
    // From here on the two panels compete for one notification, which has room for a single
    // listener: the latest panel takes the place of the earlier one.
    Panel second = MakePanel(world); // replaces the haptics service too
    world.Step(Frame);
    s.ui->SetSettings();
    // 40 is what the second, untouched haptics service holds. The first panel's field is still
    // empty because it was never filled by an opening.
    EXPECT_EQ(second.amplitude->text, "40");
    EXPECT_EQ(p.amplitude->text, "") << "the first panel no longer hears the notification";

    world.Destroy(&second.setting->GetGameObject());
    // The frame lets the destruction take effect before the notification is raised again. The
    // first panel does not get its place back, so its field stays empty.
    world.Step(Frame);
    s.ui->SetSettings(); // the slot's owner is gone: nothing is called
    EXPECT_EQ(p.amplitude->text, "");
}

// The strength is read and stored before the length is looked at, so a save can be half done. With
// "120" and "abc" the 120 is kept and the length stays at its default; with "abc" and "55" neither
// is stored.
TEST_F(UISettingRunsTest, SaveVibrationStopsAtTheFirstFieldThatIsNotAWholeNumber) {
    struct Case {
        const char* amplitude;
        const char* duration;
        int storedAmplitude;
        std::int64_t storedDuration;
        const char* logged; // part of the line naming the field that stopped the save, or ""
    };
    const int a0 = Engine::HapticsService::DefaultLightImpactAmplitude;
    const std::int64_t d0 = Engine::HapticsService::DefaultLightImpactDuration;
    // Both fields accept only the 32-bit range, although the length is stored in 64 bits:
    // -2147483649 is reported as text that is not a whole number, while -1 is read and then
    // refused for being negative. The log words differ accordingly: "strength" and "length" mean
    // unreadable text, "amplitude" and "duration" mean a number the service refused.
    const Case cases[] = {
        {"120", "abc", 120, d0, "length \"abc\""},
        {"abc", "55", a0, d0, "strength \"abc\""},
        {"75", "300", 75, 300, ""},
        {" 60 ", "+25", 60, 25, ""}, // blanks around and a plus sign are still whole numbers
        {"2147483647", "2147483647", INT_MAX, INT_MAX, ""},
        {"2147483648", "30", a0, d0, "strength"}, // past the 32-bit range
        {"90", "-2147483649", 90, d0, "length"},
        {"", "30", a0, d0, "strength \"\""},
        {"60", "12.5", 60, d0, "length"},
        {"6 0", "30", a0, d0, "strength"},
        {"+-5", "30", a0, d0, "strength"},
        // Whole numbers the haptics service refuses stop the save the same way.
        {"-5", "30", a0, d0, "amplitude -5 is negative"},
        {"70", "-1", 70, d0, "duration -1 ms is negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.amplitude) + " / " + c.duration);
        ResetAll();
        Engine::World local;
        Panel panel = MakePanel(local);
        local.Step(Frame);
        // Capturing starts after the first frame, so lines logged while the panel came up cannot
        // spoil the check for an empty log.
        Engine::LogCapture log;
        panel.amplitude->SetText(c.amplitude);
        panel.duration->SetText(c.duration);
        panel.setting->SaveVibration();
        EXPECT_EQ(panel.Service().LightImpactAmplitude(), c.storedAmplitude);
        EXPECT_EQ(panel.Service().LightImpactDuration(), c.storedDuration);
        // An empty expectation means the save went through, and then no line at all may be logged.
        if (*c.logged)
            EXPECT_TRUE(log.Contains(c.logged));
        else
            EXPECT_TRUE(log.Lines().empty());
        // A refused field shows the value kept again, and the hint names what it takes; the
        // other field keeps what the player typed.
        const std::string logged = c.logged;
        // The refused field is worked out from the log words in the table. "duration -1 ms is
        // negative" has neither "strength" nor "amplitude", so it counts as the duration; a new
        // case must use one of these words.
        const bool isAmplitudeRefused = logged.find("strength") != std::string::npos || logged.find("amplitude") != std::string::npos;
        const bool isDurationRefused = !logged.empty() && !isAmplitudeRefused;
        // Accepted text is left exactly as typed, so " 60 " keeps its blanks even though 60 was
        // stored. A refused strength goes back to the default because nothing else was stored in
        // this world.
        EXPECT_EQ(panel.amplitude->text, isAmplitudeRefused ? std::to_string(a0) : std::string(c.amplitude));
        EXPECT_EQ(panel.duration->text, isDurationRefused ? std::to_string(d0) : std::string(c.duration));
        EXPECT_EQ(panel.hint->text, isAmplitudeRefused  ? UISystems::UISetting::AmplitudeRangeHint
                                    : isDurationRefused ? UISystems::UISetting::DurationRangeHint
                                                        : "");
    }
}

TEST_F(UISettingTest, AfterAFailedSaveThePanelStillSaves) {
    Make();
    world.Step(Frame);
    Engine::LogCapture log;
    p.amplitude->SetText("x");
    p.duration->SetText("10");
    p.setting->SaveVibration();
    EXPECT_TRUE(log.Contains("strength \"x\" is not a whole number"));
    // Only the strength is typed again. The 10 stored below comes from the text still in the
    // length field, which the first save never reached.
    p.amplitude->SetText("55");
    p.setting->SaveVibration();
    EXPECT_EQ(p.Service().LightImpactAmplitude(), 55);
    EXPECT_EQ(p.Service().LightImpactDuration(), 10);
    EXPECT_TRUE(writes.empty()) << "the tuning is the haptics service's, not a saved switch";
}

} // namespace
