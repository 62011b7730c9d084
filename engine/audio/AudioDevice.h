#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace Engine {

// Names one playing instance of a clip on a device. 0 never names a voice.
using VoiceId = std::uint64_t;

// What a voice starts with. The device keeps its own reference to the clip.
struct VoiceParams {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool IsLooping = false;
    double startSeconds = 0;
};

// What a back end implements to make sound. Voices play independently, so several can
// overlap on one device; a voice that has finished, or has been stopped, reads as not playing
// and its id stays dead (ids are not reused by a device).
// All calls come from the main loop.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Returns the new voice, or 0 when the device cannot play it.
    virtual VoiceId StartVoice(const VoiceParams& params) = 0;
    virtual void StopVoice(VoiceId id) = 0;
    virtual bool IsVoicePlaying(VoiceId id) const = 0;
    // Seconds into the clip; 0 for a voice that is not playing.
    virtual double VoicePosition(VoiceId id) const = 0;
    virtual void SetVoicePosition(VoiceId id, double seconds) = 0;
    virtual void SetVoiceVolume(VoiceId id, float volume) = 0;
    virtual void SetVoicePitch(VoiceId id, float pitch) = 0;
    // Once a frame; a device may reclaim finished voices here.
    virtual void Update() {}
    // A device that only keeps time (headless runs, tests) needs no samples, so deferred clips
    // are never made for it.
    virtual bool IsSilent() const { return false; }
};

} // namespace Engine
