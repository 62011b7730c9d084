#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A sound loaded into memory: interleaved float samples (one frame = one sample per channel).
// Clips are shared read-only between the sources that play them.
class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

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
};

} // namespace Engine
