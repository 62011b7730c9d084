/*
 * Drives the audio manager inside a test world and judges it by the clips the audio system
 * reports, the state of the music source, the saved settings and the captured log lines. The
 * fixture clears the static instance around each test and fills played from the onPlay event, with
 * a prefix that tells one-shots from voices. Saved settings reach the manager through GetData,
 * while the SwitchState calls change a mute and save it in one go.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/services/Audio_Manager.h"
#include "game/state/PlayerPrefsManager.h"

using Sortwell::Audio_Manager;
using Sortwell::AudioType;
using Sortwell::Sound;
using UISystems::PlayerPrefsManager;

namespace {

// Builds an entry with a silent clip of the given length and no source of its own; the source
// comes from the manager that takes the instance.
std::shared_ptr<Sound> MakeSound(const std::string& name, AudioType type, float seconds, bool loop = false) {
    auto sound = std::make_shared<Sound>();
    sound->name = name;
    sound->audioType = type;
    sound->Clip = Engine::AudioClip::Silent(name, seconds);
    sound->loop = loop;
    return sound;
}

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The instance is static and is not tied to one test's world, so a leftover one would make
        // the next test's manager stay idle.
        Audio_Manager::instance = nullptr;
        Engine::Random::InitState(7);
        world.Service<Engine::AudioSystem>().onPlay.Add([this](const Engine::AudioClip& clip, bool isOneShot) {
            played.push_back((isOneShot ? "shot:" : "voice:") + clip.name);
        });
    }
    void TearDown() override { Audio_Manager::instance = nullptr; }

    // A manager with a click, a looping music track and an empty entry, built the way a scene
    // builds it: the table is authored before the manager wakes.
    Audio_Manager& MakeManager(bool withMusic = true) {
        Audio_Manager* manager = nullptr;
        world.Build([&] {
            manager = &world.CreateObject("Audio").AddComponent<Audio_Manager>();
            manager->sounds.push_back(MakeSound("Click", AudioType::Sound, 0.2f));
            // The empty entry makes setup and lookups by name cope with null, and it puts the
            // music at index 2, where MusicSource looks for it.
            manager->sounds.push_back(nullptr);
            if (withMusic) manager->sounds.push_back(MakeSound("Theme", AudioType::Music, 30.0f, true));
        });
        return *manager;
    }
    // Needs a manager that holds the instance and was made with music: an idle manager has no
    // sources, and without music the table ends at index 1.
    Engine::AudioSource& MusicSource(Audio_Manager& manager) { return *manager.sounds[2]->Source; }

    Engine::World world;
    std::vector<std::string> played;
};

TEST_F(AudioManagerTest, TheFirstManagerTakesTheInstanceAndGivesEveryEntryASource) {
    Audio_Manager& first = MakeManager();
    EXPECT_EQ(Audio_Manager::instance.Get(), &first);
    EXPECT_TRUE(first.sounds[0]->Source);
    EXPECT_TRUE(first.sounds[2]->Source);
    EXPECT_FALSE(MusicSource(first).IsPlaying());
    EXPECT_TRUE(MusicSource(first).loop);

    Audio_Manager& second = MakeManager();
    EXPECT_EQ(Audio_Manager::instance.Get(), &first);
    EXPECT_FALSE(second.sounds[0]->Source) << "an idle manager makes no sources";

    // Once the first is gone, the next manager created takes over.
    world.Destroy(&first.GetGameObject());
    // The instance is looked at after a step, so that the requested destruction has gone through.
    world.Step(1.0f / 60);
    EXPECT_FALSE(Audio_Manager::instance);
    Audio_Manager& third = MakeManager();
    EXPECT_EQ(Audio_Manager::instance.Get(), &third);
}

TEST_F(AudioManagerTest, SoundMuteSilencesEffectsButNotMusic) {
    Audio_Manager& manager = MakeManager();
    // The argument is the mute flag, the reverse of the saved state: true saves 0 and false saves
    // 1.
    manager.SwitchStateSound(true);
    EXPECT_EQ(PlayerPrefsManager::GetSoundState(), 0);
    Audio_Manager::Play("Click");
    // Unmuting the music also starts it, so Theme is heard here while the Click requested just
    // before leaves no trace.
    manager.SwitchStateMusic(false);
    EXPECT_EQ(played, (std::vector<std::string>{"voice:Theme"}));

    manager.SwitchStateSound(false);
    EXPECT_EQ(PlayerPrefsManager::GetSoundState(), 1);
    Audio_Manager::Play("Click");
    Audio_Manager::Play("Click");
    EXPECT_EQ(played, (std::vector<std::string>{"voice:Theme", "shot:Click", "shot:Click"}))
        << "repeated requests overlap as one-shots";
}

TEST_F(AudioManagerTest, UnknownNamesAndMissingManagerAreSilent) {
    Engine::LogCapture log;
    Audio_Manager::Play("Click"); // no manager yet
    MakeManager();
    Audio_Manager::Play("click"); // names are case-sensitive
    Audio_Manager::Play("Nope");
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioManagerTest, PlayByMusicNameRestartsButPlayMusicLeavesItRunning) {
    Audio_Manager& manager = MakeManager();
    manager.PlayMusic();
    world.RunFor(2.0);
    float before = MusicSource(manager).Time();
    // The music has to be well past its start, or the later check for a time below 0.1 s could not
    // tell a restart from music that simply ran on.
    ASSERT_GT(before, 1.5f);

    manager.PlayMusic();
    EXPECT_EQ(played.size(), 1u) << "PlayMusic does nothing while the music plays";
    // A restart would have put the time back near 0, so a time no earlier than before shows that
    // the source was left alone.
    EXPECT_GE(MusicSource(manager).Time(), before);

    manager.play("Theme");
    EXPECT_EQ(played.size(), 2u);
    EXPECT_LT(MusicSource(manager).Time(), 0.1f) << "playing the music by name starts it over";
    EXPECT_TRUE(MusicSource(manager).IsPlaying());
}

TEST_F(AudioManagerTest, RandomStartPutsTheMusicInsideItsClip) {
    Audio_Manager& manager = MakeManager();
    manager.playStartRandom = true;
    manager.PlayMusic();
    ASSERT_TRUE(MusicSource(manager).IsPlaying());
    float start = MusicSource(manager).Time();
    EXPECT_GE(start, 0.0f);
    EXPECT_LE(start, 30.0f);

    // A restart by name while it plays lands at a fresh random point, not at the old one.
    std::vector<float> starts;
    for (int i = 0; i < 5; ++i) {
        manager.play("Theme");
        starts.push_back(MusicSource(manager).Time());
    }
    int distinct = 0;
    // One start that differs from the first is enough, so a draw that happens to repeat does not
    // fail the test.
    for (float s : starts) distinct += (s != start) ? 1 : 0;
    EXPECT_GT(distinct, 0);
    for (float s : starts) EXPECT_LE(s, 30.0f);
}

TEST_F(AudioManagerTest, SavedMusicOffStopsAndMutesThenSwitchingOnSavesAndStarts) {
    PlayerPrefsManager::SetMusicState(0);
    Audio_Manager& manager = MakeManager();
    // PlayMusic comes before GetData, so the check that nothing plays covers stopping the music
    // and not merely leaving it unstarted.
    manager.PlayMusic();
    manager.GetData();
    EXPECT_TRUE(manager.musicMute);
    EXPECT_FALSE(manager.soundMute);
    EXPECT_FALSE(MusicSource(manager).IsPlaying());

    manager.play("Theme");
    EXPECT_FALSE(MusicSource(manager).IsPlaying()) << "muted music is not started by name";

    manager.SwitchStateMusic(false);
    EXPECT_FALSE(manager.musicMute);
    EXPECT_EQ(PlayerPrefsManager::GetMusicState(), 1);
    EXPECT_TRUE(MusicSource(manager).IsPlaying());

    manager.SwitchStateMusic(true);
    EXPECT_EQ(PlayerPrefsManager::GetMusicState(), 0);
    EXPECT_FALSE(MusicSource(manager).IsPlaying());
}

TEST_F(AudioManagerTest, SavedStatesOnGetData) {
    struct Case {
        int sound, music;
        bool soundMute, musicMute, IsMusicPlaying;
    };
    // The first two numbers are the saved sound and music states, the flags are what GetData must
    // make of them. Only 0 mutes: in the last case 2 and 5 both count as on, so the music plays.
    const Case cases[] = {{1, 1, false, false, true}, {0, 1, true, false, true}, {1, 0, false, true, false},
                          {2, 5, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sound) + "/" + std::to_string(c.music));
        // Each case gets its own world and an empty instance, otherwise the manager of the case
        // before would keep this one idle and its entry would have no source.
        Engine::World local;
        Audio_Manager::instance = nullptr;
        PlayerPrefsManager::SetSoundState(c.sound);
        PlayerPrefsManager::SetMusicState(c.music);
        Audio_Manager* manager = nullptr;
        local.Build([&] {
            manager = &local.CreateObject("Audio").AddComponent<Audio_Manager>();
            manager->sounds.push_back(MakeSound("Theme", AudioType::Music, 10.0f, true));
        });
        manager->GetData();
        EXPECT_EQ(manager->soundMute, c.soundMute);
        EXPECT_EQ(manager->musicMute, c.musicMute);
        EXPECT_EQ(manager->sounds[0]->Source->IsPlaying(), c.IsMusicPlaying);
    }
}

TEST_F(AudioManagerTest, MissingRecordsAreReportedOnce) {
    Audio_Manager& manager = MakeManager(false);
    // Both saved states need the music record, 1 to start it and 0 to stop it, so each must report
    // its absence. The log capture is made anew in each round, so one line means one report per
    // GetData call.
    for (int saved : {1, 0}) {
        Engine::LogCapture log;
        PlayerPrefsManager::SetMusicState(saved);
        manager.GetData();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text, "Sound with music doesn't exist!");
    }
    Engine::LogCapture log;
    manager.stop("Fly");
    // Click exists, so stopping it adds no line even though it was never started; the single line
    // left is the one for Fly.
    manager.stop("Click");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Sound with name Fly doesn't exist!");
}

} // namespace
