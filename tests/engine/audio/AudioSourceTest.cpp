/*
 * Drives an audio source through a small world on a silent device and checks which voices exist,
 * how long they last and where they stand. Play gives the source one voice of its own, replaced on
 * each Play, while one-shots run beside it and are counted by the device. World steps move the
 * clock, so a test changes the source, steps the world, then reads the source and device. A
 * recording device stands in where the start parameters matter, and the last tests cover the clips
 * themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A silent device that also keeps what each voice was started with.
class RecordingDevice : public NullAudioDevice {
public:
    explicit RecordingDevice(const Engine::Time& clock) : NullAudioDevice(clock) {}
    // The copy is taken before the base device decides, so a start it refuses would be listed too.
    VoiceId StartVoice(const VoiceParams& params) override {
        started.push_back(params);
        return NullAudioDevice::StartVoice(params);
    }
    std::vector<VoiceParams> started;
};

// Members are initialised in declaration order, so the world has to stay first: the references
// below are bound to objects it creates.
struct AudioFixture : ::testing::Test {
    World world;
    AudioSystem& audio = world.Service<AudioSystem>();
    GameObject& speaker = world.CreateObject("Speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();
    std::shared_ptr<const AudioClip> second = AudioClip::Silent("second", 1.0f);

    // Looked up on each call because SetDevice can replace the device. The cast holds only while
    // the current device is a NullAudioDevice or derives from it.
    NullAudioDevice& Device() { return static_cast<NullAudioDevice&>(audio.Device()); }
    // Real seconds from now until the source's own voice stops, stepping in small frames.
    double SecondsUntilSilent(float frame = 0.01f, double limit = 10) {
        // The limit ends the loop for a voice that would not stop, such as a looping one. The
        // result is counted in whole steps, so it can overshoot the true end by up to one frame.
        double start = world.GetTime().RealTime();
        while (source.IsPlaying() && world.GetTime().RealTime() - start < limit) world.Step(frame);
        return world.GetTime().RealTime() - start;
    }
};

TEST_F(AudioFixture, AVoiceLastsTheClipLengthOverPitchOnTheRealClock) {
    struct Case {
        float pitch;
        float timeScale;
        double seconds;
    };
    // Sound keeps real time: a paused or slowed game does not stretch it.
    for (Case c : {Case{1, 1, 1.0}, Case{2, 1, 0.5}, Case{0.5f, 1, 2.0}, Case{1, 0, 1.0}, Case{1, 0.25f, 1.0}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", time scale " + std::to_string(c.timeScale));
        world.GetTime().SetTimeScale(c.timeScale);
        source.clip = second;
        source.pitch = c.pitch;
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        // The tolerance is one 0.01 s step plus a little rounding. Pitch 0.5 plays the one-second
        // clip in 1 / 0.5 = 2 s, and a time scale of 0 still gives 1 s.
        EXPECT_NEAR(SecondsUntilSilent(), c.seconds, 0.011);
        EXPECT_EQ(Device().PlayingVoiceCount(), 0);
    }
}

TEST_F(AudioFixture, SixtyFramesOfASixtiethFinishAOneSecondClip) {
    source.clip = second;
    source.Play();
    world.RunFrames(59, Frame);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 59 * Frame, 1e-4);
    // The sixtieth step has to reach the end even though 1/60 is not exact in floating point. A
    // finished voice then reads as time 0, not as the clip length.
    world.Step(Frame);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0);
}

TEST_F(AudioFixture, ALoopingVoicePlaysOnAndItsTimeWraps) {
    source.clip = second;
    source.loop = true;
    source.Play();
    world.RunFrames(25, 0.1f);
    EXPECT_TRUE(source.IsPlaying());
    // 25 steps of 0.1 s make 2.5 s: two whole passes and half of a third.
    EXPECT_NEAR(source.Time(), 0.5, 1e-3);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioFixture, SetTimeChoosesWherePlayStartsAndMovesAPlayingVoice) {
    source.clip = second;
    // No voice exists yet, so the time is kept on the source and used by the Play below.
    source.SetTime(0.75f);
    EXPECT_FLOAT_EQ(source.Time(), 0.75f);
    source.Play();
    EXPECT_FLOAT_EQ(source.Time(), 0.75f);
    world.Step(0.1f);
    EXPECT_NEAR(source.Time(), 0.85, 1e-4);
    EXPECT_NEAR(SecondsUntilSilent(), 0.15, 0.011);

    // The offset is used once: the next Play starts from the beginning.
    source.Play();
    EXPECT_FLOAT_EQ(source.Time(), 0);
    // Here a voice is playing, so the call moves it at once and leaves 0.1 s of the clip.
    source.SetTime(0.9f);
    EXPECT_FLOAT_EQ(source.Time(), 0.9f);
    EXPECT_NEAR(SecondsUntilSilent(), 0.1, 0.011);

    // Out-of-range times are held to the clip.
    source.SetTime(5);
    EXPECT_FLOAT_EQ(source.Time(), 1);
    source.SetTime(-2);
    EXPECT_FLOAT_EQ(source.Time(), 0);
}

TEST_F(AudioFixture, PlayRestartsTheOwnVoiceWhileOneShotsOverlap) {
    std::vector<std::pair<std::string, bool>> trace;
    audio.onPlay.Add([&](const AudioClip& clip, bool isOneShot) { trace.emplace_back(clip.name, isOneShot); });
    auto click = AudioClip::Silent("click", 0.3f);

    source.clip = second;
    source.Play();
    world.Step(0.5f);
    source.Play();
    EXPECT_FLOAT_EQ(source.Time(), 0);
    // The second Play replaces the first voice; had it been added instead, the count would be 2.
    EXPECT_EQ(Device().PlayingVoiceCount(), 1);

    for (int i = 0; i < 3; ++i) {
        source.PlayOneShot(click);
        world.Step(0.05f);
    }
    // The clicks began 0.15, 0.10 and 0.05 s ago and last 0.3 s, so all three still sound beside
    // the source's own voice.
    EXPECT_EQ(Device().PlayingVoiceCount(), 4);
    // One-shots are not the source's own voice.
    world.Step(0.9f);
    // 1.05 s have passed since the restart, so the one-second voice is over, and the last click
    // ended at 0.4 s.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Device().PlayingVoiceCount(), 0);

    // A restart is announced like a first start, hence two entries for the same clip.
    std::vector<std::pair<std::string, bool>> expected{
        {"second", false}, {"second", false}, {"click", true}, {"click", true}, {"click", true}};
    EXPECT_EQ(trace, expected);
}

TEST_F(AudioFixture, StopEndsTheOwnVoiceAndEveryOneShot) {
    source.clip = second;
    source.loop = true;
    source.Play();
    source.PlayOneShot(second);
    source.PlayOneShot(second);
    world.Step(Frame);
    EXPECT_EQ(Device().PlayingVoiceCount(), 3);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Device().PlayingVoiceCount(), 0);
}

TEST_F(AudioFixture, DeactivatingOrDestroyingTheSourceStopsItsVoices) {
    source.clip = second;
    source.loop = true;
    source.Play();
    source.PlayOneShot(second);
    // The count is read without a step in between, so deactivation has to stop the voices
    // immediately.
    speaker.SetActive(false);
    EXPECT_EQ(Device().PlayingVoiceCount(), 0);

    speaker.SetActive(true);
    source.Play();
    source.PlayOneShot(second);
    // A second source keeps looping to show that destroying the speaker ends only the speaker's
    // voices.
    GameObject& other = world.CreateObject("Other");
    auto& otherSource = other.AddComponent<AudioSource>();
    otherSource.clip = second;
    otherSource.loop = true;
    otherSource.Play();
    world.Destroy(&speaker);
    world.Step(Frame);
    EXPECT_EQ(Device().PlayingVoiceCount(), 1);
    EXPECT_TRUE(otherSource.IsPlaying());
}

TEST_F(AudioFixture, PlayAwakeStartsWhenTheSourceBecomesActive) {
    GameObject& holder = world.CreateObject("Holder");
    // The object is made inactive before the component is added, so the clip and flags are set
    // before the source first becomes active.
    holder.SetActive(false);
    auto& music = holder.AddComponent<AudioSource>();
    music.clip = second;
    music.loop = true;
    music.IsPlayOnAwake = true;
    EXPECT_FALSE(music.IsPlaying());
    holder.SetActive(true);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioFixture, VolumeAndPitchReachPlayingVoicesOnTheNextUpdate) {
    auto device = std::make_unique<RecordingDevice>(world.GetTime());
    // The reference is taken before ownership moves to the audio system, and holds only until the
    // device is replaced.
    RecordingDevice& recorder = *device;
    audio.SetDevice(std::move(device));

    source.clip = second;
    source.volume = 0.5f;
    source.Play();
    source.PlayOneShot(second, 0.5f);
    ASSERT_EQ(recorder.started.size(), 2u);
    EXPECT_FLOAT_EQ(recorder.started[0].volume, 0.5f);
    // A one-shot's own volume multiplies the source's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(recorder.started[1].volume, 0.25f);
    EXPECT_FALSE(recorder.started[1].IsLooping);

    world.Step(0.2f); // first update of the source
    source.pitch = 2;
    world.Step(0.2f); // the new pitch is pushed in this frame's update, after 0.4 s at pitch 1
    EXPECT_NEAR(source.Time(), 0.4, 1e-4);
    world.Step(0.1f);
    // 0.1 s at pitch 2 covers 0.2 s of clip, from 0.4 to 0.6. The remaining 0.4 s then takes 0.2 s
    // of real time.
    EXPECT_NEAR(source.Time(), 0.6, 1e-4);
    EXPECT_NEAR(SecondsUntilSilent(), 0.2, 0.011);
}

TEST_F(AudioFixture, VoicesOfAReplacedDeviceReadAsStopped) {
    source.clip = second;
    source.loop = true;
    source.Play();
    // The source began its looping voice on the old device. That voice would not end by itself, so
    // only the change of device can make it read as stopped.
    audio.SetDevice(std::make_unique<NullAudioDevice>(world.GetTime()));
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    audio.SetDevice(nullptr); // back to a fresh silent device
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioFixture, PlayingWithoutAClipOrWhileInactiveIsRefusedWithAnError) {
    LogCapture log;
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_EQ(log.Count("Audio source on 'Speaker'"), 2);
    EXPECT_EQ(log.Count("has no clip"), 2);

    log.Clear();
    source.clip = second;
    // Only the component is disabled; its object stays active, and that alone is enough to refuse
    // both calls.
    source.SetEnabled(false);
    source.Play();
    source.PlayOneShot(second);
    EXPECT_EQ(log.Count("inactive or disabled"), 2);
    EXPECT_EQ(Device().PlayingVoiceCount(), 0);
}

TEST(AudioClip, LengthFollowsFramesAndRateAndBadFormatsAreReported) {
    auto stereo = AudioClip::FromSamples("stereo", 8000, 2, std::vector<float>(16000, 0.1f));
    EXPECT_EQ(stereo->FrameCount(), 8000);
    EXPECT_FLOAT_EQ(stereo->LengthSeconds(), 1.0f);
    EXPECT_FLOAT_EQ(AudioClip::Silent("half", 0.5f)->LengthSeconds(), 0.5f);

    LogCapture log;
    auto noRate = AudioClip::FromSamples("noRate", 0, 1, std::vector<float>(100));
    // A rate of zero has to give length 0 and not a division by zero.
    EXPECT_FLOAT_EQ(noRate->LengthSeconds(), 0);
    EXPECT_TRUE(log.Contains("Audio clip 'noRate'"));
    auto ragged = AudioClip::FromSamples("ragged", 10, 2, std::vector<float>(21));
    // 21 samples in two channels hold ten whole frames, so the odd last sample is dropped.
    EXPECT_EQ(ragged->samples.size(), 20u);
    EXPECT_TRUE(log.Contains("Audio clip 'ragged'"));
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(NullAudioDevice, AnEmptyClipNeverPlays) {
    World world;
    NullAudioDevice device(world.GetTime());
    VoiceParams params;
    params.clip = AudioClip::Silent("empty", 0);
    // Looping is set because a loop of zero length has no end to reach and nothing to wrap by, yet
    // it must still read as stopped.
    params.IsLooping = true;
    VoiceId id = device.StartVoice(params);
    // An empty clip still gets an id from this device; only a missing clip gives 0.
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(device.IsVoicePlaying(id));
    EXPECT_EQ(device.StartVoice(VoiceParams{}), 0u);
}

} // namespace

// A deferred clip keeps its length from the start; its samples are made once, on the first
// voice of a device that sounds, and never for a silent one.
TEST_F(AudioFixture, DeferredClipsAreMadeOnlyForADeviceThatSounds) {
    int makes = 0;
    auto clip = AudioClip::Deferred("tone", 100, 2, 50, [&makes] {
        ++makes;
        return std::vector<float>(70, 0.5f); // short of 50 frames of two channels: padded
    });
    // The length comes from the declared 50 frames at 100 Hz, without calling the maker.
    EXPECT_FLOAT_EQ(clip->LengthSeconds(), 0.5f);
    source.clip = clip;
    source.Play();
    EXPECT_TRUE(source.IsPlaying()); // the silent device keeps its time all the same
    EXPECT_EQ(makes, 0);
    EXPECT_FALSE(clip->IsMade());

    class SoundingDevice : public RecordingDevice {
    public:
        using RecordingDevice::RecordingDevice;
        // This answer is what makes the clip's samples needed; everything else is still the silent
        // device.
        bool IsSilent() const override { return false; }
    };
    auto sounding = std::make_unique<SoundingDevice>(world.GetTime());
    SoundingDevice& device = *sounding;
    audio.SetDevice(std::move(sounding));
    source.Play();
    source.PlayOneShot(clip);
    // Two voices share the clip, but the maker runs for the first alone.
    EXPECT_EQ(makes, 1);
    ASSERT_EQ(device.started.size(), 2u);
    EXPECT_TRUE(device.started[0].clip->IsMade());
    // 50 frames of two channels need 100 samples: indices 0 to 69 come from the maker and 70 to 99
    // are zeros.
    ASSERT_EQ(clip->Samples().size(), 100u);
    EXPECT_FLOAT_EQ(clip->Samples()[69], 0.5f);
    EXPECT_FLOAT_EQ(clip->Samples()[70], 0.0f);
    EXPECT_FLOAT_EQ(clip->LengthSeconds(), 0.5f);
}
