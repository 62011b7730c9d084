#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace Engine {

// The mixer behind every real sound output (the desktop's and the browser's): every voice is
// resampled to the output rate (its pitch folded into the step), scaled by its volume and
// summed, so one-shots overlap freely. It knows nothing of threads; a device that pulls samples
// from another thread holds its own lock around every call.
class AudioMixer {
public:
    AudioMixer(int outputRate, int outputChannels);

    int OutputRate() const { return outputRate; }
    int OutputChannels() const { return outputChannels; }

    // 0 for a clip with nothing to play.
    VoiceId Start(const VoiceParams& params);
    void Stop(VoiceId id);
    bool IsPlaying(VoiceId id) const;
    // Seconds into the clip, wrapped for a looping voice; 0 for a voice not playing.
    double Position(VoiceId id) const;
    void SetPosition(VoiceId id, double seconds);
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);

    // Writes `frames` interleaved frames of the mix (overwrites, clamped to [-1, 1]).
    void Mix(float* out, int frames);
    // Forgets voices that have ended; kept apart from Mix so the mixing side never frees memory.
    void DropFinished();
    int PlayingVoiceCount() const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        bool IsLooping = false;
        bool IsFinished = false;
        double frame = 0; // read position in clip frames
    };
    const Voice* FindPlaying(VoiceId id) const;
    Voice* FindPlaying(VoiceId id);
    void MixVoice(Voice& voice, float* out, int frames) const;

    int outputRate;
    int outputChannels;
    std::unordered_map<VoiceId, Voice> voices;
    VoiceId nextId = 1;
};

} // namespace Engine
