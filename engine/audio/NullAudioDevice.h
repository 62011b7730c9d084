#pragma once
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace Engine {

class Time;

// A device that makes no sound but keeps time like a real one, so headless runs and tests see
// the same playing states as a player would hear: a voice plays for its clip length divided
// by its pitch, on the unscaled clock (sound does not slow down with the game), and a looping
// voice plays until stopped, its position wrapping at the clip's end.
class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(const Time& clock);

    VoiceId StartVoice(const VoiceParams& params) override;
    void StopVoice(VoiceId id) override;
    bool IsVoicePlaying(VoiceId id) const override;
    double VoicePosition(VoiceId id) const override;
    void SetVoicePosition(VoiceId id, double seconds) override;
    void SetVoiceVolume(VoiceId id, float volume) override;
    void SetVoicePitch(VoiceId id, float pitch) override;
    void Update() override;
    bool IsSilent() const override { return true; }

    // For tests: voices playing now, and the volume and pitch a voice was last given
    // (0 when it is not playing).
    int PlayingVoiceCount() const;
    float VoiceVolume(VoiceId id) const;
    float VoicePitch(VoiceId id) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool IsLooping = false;
        // Position = anchorPosition + (now - anchorTime) * pitch; re-anchored on every change
        // of pitch or position so earlier playback keeps the rate it had.
        double anchorTime = 0;
        double anchorPosition = 0;
    };
    double Now() const;
    // Unwrapped seconds into the clip.
    double RawPosition(const Voice& voice) const;
    bool IsPlaying(const Voice& voice) const;
    const Voice* FindPlaying(VoiceId id) const;
    Voice* FindPlaying(VoiceId id);
    void DropFinished();

    const Time& clock;
    std::unordered_map<VoiceId, Voice> voices;
    VoiceId nextId = 1;
};

} // namespace Engine
