/*
 * Checks the mixer by pulling short blocks of samples from it and comparing them, or a voice's
 * reported position, with values worked out by hand. Clips are synthesised at low rates, mostly
 * 1000 Hz, so one output frame is one millisecond. Time passes only as blocks are mixed, so the
 * frames asked for so far are the clock of each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

using Engine::AudioClip;
using Engine::VoiceParams;
using Engine::AudioMixer;

std::shared_ptr<AudioClip> Constant(float value, int frames, int rate = 1000, int channels = 1) {
    return AudioClip::FromSamples("c", rate, channels, std::vector<float>(static_cast<size_t>(frames * channels), value));
}

// Sample i holds i / frames, so Ramp(10) runs 0, 0.1 up to 0.9 and an output value tells which
// clip frame it came from.
std::shared_ptr<AudioClip> Ramp(int frames, int rate = 1000) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) samples.push_back(static_cast<float>(i) / static_cast<float>(frames));
    return AudioClip::FromSamples("ramp", rate, 1, samples);
}

// The buffer starts at 123, so a mixer that added to old contents or left frames unwritten would
// fail the checks, silence included.
std::vector<float> Mix(AudioMixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames * mixer.OutputChannels()), 123.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixerTest, OneShotsOverlapScaledByVolumeAndEndAtTheirLength) {
    AudioMixer mixer(1000, 1);
    const auto a = mixer.Start({Constant(0.25f, 100), 1.0f});
    const auto b = mixer.Start({Constant(0.25f, 50), 0.5f});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    auto out = Mix(mixer, 40);
    EXPECT_FLOAT_EQ(out[10], 0.25f + 0.125f);
    out = Mix(mixer, 40); // b ends 10 frames in
    EXPECT_FLOAT_EQ(out[5], 0.375f);
    EXPECT_FLOAT_EQ(out[20], 0.25f);
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_TRUE(mixer.IsPlaying(a));
    // This block covers frames 80 to 119, so the 100-frame voice ends at index 20 and index 30 is
    // past it.
    out = Mix(mixer, 40);
    EXPECT_FLOAT_EQ(out[30], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(a));
    mixer.DropFinished();
    EXPECT_EQ(mixer.PlayingVoiceCount(), 0);
    // A finished id stays dead; new voices get new ids.
    EXPECT_GT(mixer.Start({Constant(0.1f, 10)}), b);
}

TEST(AudioMixerTest, PitchAndRateChangeTheStepThroughTheClip) {
    // A 500 Hz clip on a 1000 Hz output takes two output frames per clip frame; pitch 2 undoes it.
    AudioMixer mixer(1000, 1);
    const auto slow = mixer.Start({Ramp(100, 500), 1.0f, 1.0f});
    Mix(mixer, 100);
    EXPECT_NEAR(mixer.Position(slow), 0.1, 1e-9); // 50 clip frames of 500 Hz
    mixer.SetPitch(slow, 2.0f);
    // At pitch 2 each output frame moves one clip frame, so 25 frames add 25 / 500 = 0.05 s.
    Mix(mixer, 25);
    EXPECT_NEAR(mixer.Position(slow), 0.15, 1e-9);
    // Between two clip frames the output is interpolated, not stepped.
    AudioMixer half(1000, 1);
    half.Start({Ramp(10, 500)});
    auto out = Mix(half, 4);
    // Output frame 1 lies at clip frame 0.5, halfway between samples 0 and 0.1.
    EXPECT_NEAR(out[1], 0.05f, 1e-6f);
}

TEST(AudioMixerTest, LoopingVoiceWrapsAndPlaysUntilStopped) {
    AudioMixer mixer(1000, 2);
    const auto loop = mixer.Start({Ramp(100), 1.0f, 1.0f, true});
    Mix(mixer, 250);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    // 250 frames are two passes of the 100-frame clip plus 50 frames, or 0.05 s.
    EXPECT_NEAR(mixer.Position(loop), 0.05, 1e-9);
    mixer.SetPosition(loop, 0.125); // past the end: wraps
    EXPECT_NEAR(mixer.Position(loop), 0.025, 1e-9);
    mixer.Stop(loop);
    EXPECT_FALSE(mixer.IsPlaying(loop));
    EXPECT_EQ(mixer.Position(loop), 0.0);
    auto out = Mix(mixer, 8);
    for (float s : out) EXPECT_EQ(s, 0.0f);
}

TEST(AudioMixerTest, MonoFeedsEverySpeakerAndTheSumIsClamped) {
    AudioMixer mixer(1000, 2);
    // Five voices of 0.3 sum to 1.5, which has to come out as 1.
    for (int i = 0; i < 5; ++i) mixer.Start({Constant(0.3f, 100)});
    auto out = Mix(mixer, 10);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    // Stereo clips keep their sides.
    AudioMixer stereo(1000, 2);
    stereo.Start({AudioClip::FromSamples("lr", 1000, 2, {0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f})});
    out = Mix(stereo, 2);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
}

TEST(AudioMixerTest, NothingToPlayGivesNoVoice) {
    AudioMixer mixer(1000, 1);
    EXPECT_EQ(mixer.Start({nullptr}), 0u);
    EXPECT_EQ(mixer.Start({AudioClip::Silent("empty", 0.0f)}), 0u);
    VoiceParams late{Constant(0.1f, 100)};
    late.startSeconds = 0.5; // beyond the clip's 0.1 s
    EXPECT_EQ(mixer.Start(late), 0u);
    // A looping voice has no end to start beyond, so the same start time is now accepted.
    late.IsLooping = true;
    EXPECT_NE(mixer.Start(late), 0u);
}

} // namespace
