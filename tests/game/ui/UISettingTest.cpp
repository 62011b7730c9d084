#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/UISetting.h"
#include "game/ui/UiTestKit.h"

using UISystems::PlayerPrefsManager;
using namespace UiKit;

namespace {

// The panel's start-up: the saved switches come back through the two managers, so a game
// opened with music on starts its music, and one opened with everything off stays quiet.
class UISettingTest : public ProcessTest {
protected:
    void Make() {
        world.Build([&] {
            Engine::GameObject& audio = world.CreateObject("Audio_Manager");
            manager = &audio.AddComponent<Sortwell::Audio_Manager>();
            auto music = std::make_shared<Sortwell::Sound>();
            music->name = "Music";
            music->audioType = Sortwell::AudioType::Music;
            music->loop = true;
            music->Clip = Engine::AudioClip::Silent("Music", 20.0f);
            manager->sounds.push_back(music);
            vibration = &world.CreateObject("Vibration_Manager").AddComponent<Sortwell::Vibration_Manager>();
            world.CreateObject("SettingsPanel").AddComponent<UISystems::UISetting>();
        });
        world.Service<Engine::AudioSystem>().onPlay.Add(
            [this](const Engine::AudioClip& clip, bool) { played.push_back(clip.name); });
    }
    bool IsMusicPlaying() const { return manager->sounds[0]->Source->IsPlaying(); }

    Engine::World world;
    Sortwell::Audio_Manager* manager = nullptr;
    Sortwell::Vibration_Manager* vibration = nullptr;
    std::vector<std::string> played;
};

TEST_F(UISettingTest, ANewPlayerHearsTheMusicFromTheFirstFrame) {
    Make();
    EXPECT_FALSE(IsMusicPlaying()) << "nothing plays before the panel's first frame";
    world.Step(Frame);
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_EQ(played, std::vector<std::string>{"Music"});
    EXPECT_FALSE(manager->soundMute);
    EXPECT_TRUE(vibration->IsVibration);
}

TEST_F(UISettingTest, SavedSwitchesAreReadBackWithoutBeingWritten) {
    PlayerPrefsManager::SetMusicState(0);
    PlayerPrefsManager::SetSoundState(0);
    PlayerPrefsManager::SetVibrationState(0);
    Make();
    world.RunFrames(3);
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(manager->musicMute);
    EXPECT_TRUE(manager->soundMute);
    EXPECT_FALSE(vibration->IsVibration);
    EXPECT_EQ(PlayerPrefsManager::GetMusicState(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetSoundState(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetVibrationState(), 0);
}

TEST_F(UISettingTest, WithoutManagersThePanelStillComesUp) {
    world.Build([&] { world.CreateObject("SettingsPanel").AddComponent<UISystems::UISetting>(); });
    world.RunFrames(2);
}

} // namespace
