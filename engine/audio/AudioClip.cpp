/*
 * Builds clips and reports their size. The factories all go through FromSamples, which checks the
 * format, so Silent and Deferred share its fallback of an empty clip. A deferred clip holds a
 * maker function instead of samples until Samples() runs it, and FrameCount reads from whichever
 * of the two is current.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

std::int64_t AudioClip::FrameCount() const {
    if (channels <= 0) return 0;
    // Samples() resizes its result to deferredFrames * channels, so the count stays the same once
    // make is gone.
    if (make) return deferredFrames;
    return static_cast<std::int64_t>(samples.size()) / channels;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int sampleRate, int channels,
                                               std::int64_t frameCount, std::function<std::vector<float>()> make) {
    auto clip = FromSamples(std::move(name), sampleRate, channels, {});
    // FromSamples keeps the defaults (44100 Hz, mono) when it rejects a format, so a mismatch here
    // means the format was bad.
    if (clip->channels != channels || clip->sampleRate != sampleRate || frameCount <= 0 || !make) return clip;
    clip->deferredFrames = frameCount;
    clip->make = std::move(make);
    return clip;
}

const std::vector<float>& AudioClip::Samples() const {
    if (make) {
        std::vector<float> made = make();
        made.resize(static_cast<size_t>(deferredFrames) * static_cast<size_t>(channels), 0.0f);
        samples = std::move(made);
        // Clearing make marks the clip as made: later calls skip this block and FrameCount
        // switches to the vector.
        make = nullptr;
    }
    return samples;
}

float AudioClip::LengthSeconds() const {
    if (sampleRate <= 0) return 0;
    return static_cast<float>(static_cast<double>(FrameCount()) / sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    if (sampleRate <= 0 || channels <= 0) {
        Log::Error("Audio clip '" + clip->name + "': sample rate " + std::to_string(sampleRate) + " and " +
                   std::to_string(channels) + " channel(s) is not a playable format; the clip is left silent");
        return clip;
    }
    clip->sampleRate = sampleRate;
    clip->channels = channels;
    // 7 samples in 2 channels give 7 - 7 % 2 = 6, which is three whole frames.
    size_t whole = samples.size() - samples.size() % static_cast<size_t>(channels);
    if (whole != samples.size()) {
        Log::Error("Audio clip '" + clip->name + "': " + std::to_string(samples.size()) +
                   " samples do not divide into " + std::to_string(channels) +
                   " channels; the last partial frame is dropped");
        samples.resize(whole);
    }
    clip->samples = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, float seconds, int sampleRate, int channels) {
    // Written as a negation so NaN is caught too. Zero seconds is a valid empty clip, and a bad
    // rate or channel count is left for FromSamples to report.
    if (!(seconds > 0) || sampleRate <= 0 || channels <= 0) {
        if (!(seconds >= 0))
            Log::Error("Audio clip '" + name + "': a silent clip cannot last " + std::to_string(seconds) +
                       " s; it is made empty");
        return FromSamples(std::move(name), sampleRate, channels, {});
    }
    auto frames = static_cast<size_t>(std::llround(static_cast<double>(seconds) * sampleRate));
    return FromSamples(std::move(name), sampleRate, channels,
                       std::vector<float>(frames * static_cast<size_t>(channels), 0.0f));
}

} // namespace Engine
