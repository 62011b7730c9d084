#pragma once
#include <memory>
#include <set>
#include <string>

#include <SDL.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace Engine::Backend {

// The computer's sound output through SDL. SDL pulls samples from its own thread; every call
// from the main loop takes the device lock, so the mixer is only ever touched by one side.
class SdlAudioDevice : public AudioDevice {
public:
    // Opens the default output. Null, with the reason in `error`, when there is none.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    VoiceId StartVoice(const VoiceParams& params) override;
    void StopVoice(VoiceId id) override;
    bool IsVoicePlaying(VoiceId id) const override;
    double VoicePosition(VoiceId id) const override;
    void SetVoicePosition(VoiceId id, double seconds) override;
    void SetVoiceVolume(VoiceId id, float volume) override;
    void SetVoicePitch(VoiceId id, float pitch) override;
    void Update() override;

    int OutputRate() const { return mixer.OutputRate(); }
    int OutputChannels() const { return mixer.OutputChannels(); }

private:
    SdlAudioDevice(SDL_AudioDeviceID device, int rate, int channels);
    // Opens the default device once the audio subsystem is up.
    static std::unique_ptr<SdlAudioDevice> OpenDevice(std::string& error);
    static void Callback(void* self, Uint8* stream, int length);

    // Holds the device lock for the lifetime of the guard.
    class Lock {
    public:
        explicit Lock(SDL_AudioDeviceID device) : device(device) { SDL_LockAudioDevice(device); }
        ~Lock() { SDL_UnlockAudioDevice(device); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        SDL_AudioDeviceID device;
    };

    SDL_AudioDeviceID device;
    AudioMixer mixer;
    // Clips that have sounded at least once; touched on the main loop only.
    std::set<std::string> voicedClips;
};

} // namespace Engine::Backend
