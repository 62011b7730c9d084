/*
 * Plays short generated clips through the SDL audio device on SDL's dummy driver, first by calling
 * the device directly, then through a world's AudioSystem that has taken the device over. The
 * fixture opens a device for each test and closes it afterwards. Samples are consumed on another
 * thread in real time, so the tests start voices and then poll for a result instead of expecting
 * it at once.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/core/World.h"

namespace {

using Engine::AudioClip;
using Engine::Backend::SdlAudioDevice;

// SDL's silent output driver pulls samples in real time like a sound card, so the whole device
// path (callback thread, lock, mixer) runs without one.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        device = SdlAudioDevice::Open(error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use device
        // without a null check.
        ASSERT_TRUE(device) << error;
    }
    void TearDown() override {
        // Does nothing when a test has moved the device into a world, which leaves this pointer
        // null.
        device.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    // Waits up to a second of real time for the condition.
    template <class F>
    bool WaitFor(F condition) {
        // 100 tries of 10 ms make up the second. The check after the loop gives the condition one
        // last chance after the final delay.
        for (int i = 0; i < 100; ++i) {
            if (condition()) return true;
            SDL_Delay(10);
        }
        return condition();
    }
    std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlAudioDeviceTest, OneShotsPlayTogetherAndEndWhileLoopsGoOn) {
    auto clip = AudioClip::FromSamples("tick", 48000, 1, std::vector<float>(2400, 0.1f)); // 50 ms
    const auto first = device->StartVoice({clip});
    const auto second = device->StartVoice({clip, 0.5f, 2.0f});
    const auto loop = device->StartVoice({clip, 1.0f, 1.0f, true});
    ASSERT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(device->IsVoicePlaying(first));
    EXPECT_TRUE(device->IsVoicePlaying(second));
    EXPECT_TRUE(WaitFor([&] { return !device->IsVoicePlaying(first) && !device->IsVoicePlaying(second); }));
    device->Update();
    EXPECT_TRUE(device->IsVoicePlaying(loop));
    // 2400 samples at 48000 Hz last 0.05 s, so a looping voice must report a position inside the
    // clip, not the total time played. The tiny margin allows for rounding.
    EXPECT_LT(device->VoicePosition(loop), 0.05 + 1e-9);
    device->StopVoice(loop);
    EXPECT_FALSE(device->IsVoicePlaying(loop));
}

TEST_F(SdlAudioDeviceTest, InstalledInAWorldItPlaysTheWorldsVoices) {
    Engine::World world;
    auto& audio = world.Service<Engine::AudioSystem>();
    audio.SetDevice(std::move(device));
    // 96000 samples over two channels at 48000 Hz last one second, long enough for the voice to be
    // playing still at the next line.
    auto voice = audio.StartVoice({AudioClip::FromSamples("hum", 48000, 2, std::vector<float>(96000, 0.0f))}, false,
                                  nullptr);
    EXPECT_TRUE(audio.IsPlaying(voice));
    EXPECT_TRUE(WaitFor([&] { return audio.Position(voice) > 0.0; }));
    audio.StopVoice(voice);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

} // namespace
