#pragma once
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/audio/MixerAudioDevice.h"

namespace Engine::Backend {

// The computer's sound output through SDL. SDL pulls samples from its own thread; every call
// from the main loop takes the device lock, so the mixer is only ever touched by one side.
class SdlAudioDevice : public MixerAudioDevice {
public:
    // Opens the default output. Null, with the reason in `error`, when there is none.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

private:
    SdlAudioDevice(SDL_AudioDeviceID device, int rate, int channels);
    // Opens the default device once the audio subsystem is up.
    static std::unique_ptr<SdlAudioDevice> OpenDevice(std::string& error);
    static void Callback(void* self, Uint8* stream, int length);

    // SDL pulls from its own thread.
    void LockMixer() const override { SDL_LockAudioDevice(device); }
    void UnlockMixer() const override { SDL_UnlockAudioDevice(device); }

    SDL_AudioDeviceID device;
};

} // namespace Engine::Backend
