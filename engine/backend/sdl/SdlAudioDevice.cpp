#include "engine/backend/sdl/SdlAudioDevice.h"

#include <algorithm>

#include <dlfcn.h>

namespace Engine::Backend {

namespace {

// The sound library SDL's ALSA driver loads prints its own error lines on standard error while a
// device is being opened (eight of them on a machine without a sound card), before SDL hands the
// failure back and the game says it in one line of its own. Its printer is swapped for a silent
// one through the copy SDL already loaded, for the opening only; nothing is loaded here.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

SetAlsaErrorHandler LoadedAlsaSetter() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa) return nullptr;
    auto setter = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    // The library stays loaded by SDL; this only drops the count the look-up added.
    dlclose(alsa);
    return setter;
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const SetAlsaErrorHandler setAlsaErrorHandler = LoadedAlsaSetter();
    if (setAlsaErrorHandler) setAlsaErrorHandler(&IgnoreAlsaError);
    std::unique_ptr<SdlAudioDevice> self = OpenDevice(error);
    // Back to the library's own printer: a sound card's later troubles are its to report.
    if (setAlsaErrorHandler) setAlsaErrorHandler(nullptr);
    return self;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::OpenDevice(std::string& error) {
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // About 10 ms a buffer: short enough that a press and its sound feel like one event.
    want.samples = 512;
    want.callback = &SdlAudioDevice::Callback;
    // The callback is given the device object, so the object exists before the device opens;
    // devices open paused, so nothing is pulled before the mixer knows the real format.
    std::unique_ptr<SdlAudioDevice> self(new SdlAudioDevice(0, want.freq, want.channels));
    want.userdata = self.get();
    SDL_AudioSpec have{};
    self->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (self->device == 0) {
        error = SDL_GetError();
        self.reset();
        return nullptr;
    }
    self->mixer = AudioMixer(have.freq, have.channels);
    SDL_PauseAudioDevice(self->device, 0);
    return self;
}

SdlAudioDevice::SdlAudioDevice(SDL_AudioDeviceID device, int rate, int channels)
    : MixerAudioDevice(rate, channels), device(device) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* userdata, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    const int floats = length / static_cast<int>(sizeof(float));
    if (!self) {
        std::fill(out, out + floats, 0.0f);
        return;
    }
    self->mixer.Mix(out, floats / self->mixer.OutputChannels());
}

} // namespace Engine::Backend
