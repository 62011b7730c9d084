#pragma once
#include <set>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace Engine {

// A device whose sound is the engine's own mix: every voice call goes to one `AudioMixer`, and
// the platform only pulls blocks of samples from it. A platform that pulls from another thread
// guards the mixer by overriding `LockMixer`/`UnlockMixer`; one that pulls between frames on the
// main thread needs no lock and keeps the empty defaults.
class MixerAudioDevice : public AudioDevice {
public:
    MixerAudioDevice(int outputRate, int outputChannels);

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

protected:
    virtual void LockMixer() const {}
    virtual void UnlockMixer() const {}

    // Touched by the platform's pulling side, under the lock where there is one.
    AudioMixer mixer;

private:
    // Holds the platform's lock for the lifetime of the guard.
    class Guard {
    public:
        explicit Guard(const MixerAudioDevice& device) : device(device) { device.LockMixer(); }
        ~Guard() { device.UnlockMixer(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        const MixerAudioDevice& device;
    };

    // Clips that have sounded at least once; touched on the main loop only.
    std::set<std::string> voicedClips;
};

} // namespace Engine
