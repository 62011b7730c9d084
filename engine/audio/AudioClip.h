#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A sound loaded into memory: interleaved float samples (one frame = one sample per channel).
// Clips are shared read-only between the sources that play them.
//
// A clip may also be deferred: its length is known, its samples are made the first time a
// device that really sounds starts a voice of it (AudioSystem does that), so a silent run
// never makes them.
class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    // Empty while a deferred clip is not made yet; read through Samples() where it may be.
    mutable std::vector<float> samples;

    // Known before the samples of a deferred clip are made.
    std::int64_t FrameCount() const;
    // Zero for a clip without a usable sample rate or channel count.
    float LengthSeconds() const;

    // Checks the format; a bad rate or channel count gives an error line and an empty clip, and
    // a trailing partial frame is dropped, so a clip never claims samples it cannot play.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples);
    // Silence of the given length; stands in for authored sounds in tests and headless runs.
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds, int sampleRate = 44100,
                                             int channels = 1);
    // A clip of frameCount frames whose samples `make` returns when first needed (cut or
    // padded with silence to that length, so the clip never changes length).
    static std::shared_ptr<AudioClip> Deferred(std::string name, int sampleRate, int channels, std::int64_t frameCount,
                                               std::function<std::vector<float>()> make);

    bool IsMade() const { return !make; }
    // The samples, made now if the clip was deferred. Main loop only: a device's mixing thread
    // only ever sees clips whose samples are made.
    const std::vector<float>& Samples() const;

private:
    mutable std::function<std::vector<float>()> make;
    std::int64_t deferredFrames = 0;
};

} // namespace Engine
