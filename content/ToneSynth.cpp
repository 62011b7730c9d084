#include "content/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <utility>

namespace Sortwell {

namespace {

constexpr float EdgeSeconds = 0.004f;

size_t FramesFor(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * float(ToneSynth::SampleRate)); }

// Gentle ramps at both ends of a clip.
void FadeEdges(std::vector<float>& samples) {
    const size_t edge = std::min(FramesFor(EdgeSeconds), samples.size() / 2);
    for (size_t i = 0; i < edge; ++i) {
        const float g = float(i) / float(edge);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

// A quick attack, then an exponential fall to about -40 dB at the end.
float Envelope(float t, float seconds) {
    const float attack = std::min(0.01f, seconds * 0.2f);
    if (t < attack) return t / attack;
    return std::exp(-4.6f * (t - attack) / std::max(seconds - attack, 1e-3f));
}

// Adds a tone to the buffer, its phase carried sample by sample so a glide stays smooth.
void AddTone(std::vector<float>& samples, size_t start, float seconds, float startHertz, float endHertz, float volume) {
    const size_t frames = FramesFor(seconds);
    if (samples.size() < start + frames) samples.resize(start + frames, 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const float t = float(i) / float(ToneSynth::SampleRate);
        const float hertz = startHertz + (endHertz - startHertz) * (t / seconds);
        phase += 2.0 * std::numbers::pi * double(hertz) / double(ToneSynth::SampleRate);
        // A touch of the octave above makes the tone less bare.
        const float wave = float(std::sin(phase) + 0.25 * std::sin(2.0 * phase));
        samples[start + i] += volume * Envelope(t, seconds) * wave;
    }
}

std::vector<float> Finish(std::vector<float> samples) {
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    FadeEdges(samples);
    return samples;
}

// The clip is made when it is first played on a device that sounds: a headless run plays
// every sound on a silent device and never pays for the synthesis.
std::shared_ptr<Engine::AudioClip> Later(std::string name, size_t frames, std::function<std::vector<float>()> make) {
    return Engine::AudioClip::Deferred(std::move(name), ToneSynth::SampleRate, 1, static_cast<std::int64_t>(frames),
                                       std::move(make));
}

} // namespace

float ToneSynth::Pitch(int semitonesFromA4) { return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f); }

std::shared_ptr<Engine::AudioClip> ToneSynth::Sweep(std::string name, float seconds, float startHertz, float endHertz,
                                                    float volume) {
    return Later(std::move(name), FramesFor(seconds), [=] {
        std::vector<float> samples;
        AddTone(samples, 0, seconds, startHertz, endHertz, volume);
        return Finish(std::move(samples));
    });
}

std::shared_ptr<Engine::AudioClip> ToneSynth::Whoosh(std::string name, float seconds, float startHertz,
                                                     float endHertz, float volume) {
    return Later(std::move(name), FramesFor(seconds), [=] {
        std::vector<float> samples;
        AddTone(samples, 0, seconds, startHertz, endHertz, volume * 0.5f);
        // Noise from a fixed linear congruential sequence, low-passed: the same whoosh every run.
        std::uint32_t state = 0x5EED1234u;
        float smooth = 0.0f;
        for (size_t i = 0; i < samples.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            const float white = float(state >> 8) / float(1u << 24) * 2.0f - 1.0f;
            smooth += 0.15f * (white - smooth);
            const float t = float(i) / float(SampleRate);
            // Swells to the middle of the clip and dies away.
            const float swell = std::sin(std::numbers::pi_v<float> * std::min(t / seconds, 1.0f));
            samples[i] += volume * swell * smooth;
        }
        return Finish(std::move(samples));
    });
}

std::shared_ptr<Engine::AudioClip> ToneSynth::Notes(std::string name, const std::vector<Note>& notes) {
    size_t frames = 0;
    for (const Note& note : notes) frames = std::max(frames, FramesFor(note.startSeconds) + FramesFor(note.seconds));
    return Later(std::move(name), frames, [notes] {
        std::vector<float> samples;
        for (const Note& note : notes)
            AddTone(samples, FramesFor(note.startSeconds), note.seconds, note.hertz, note.hertz, note.volume);
        return Finish(std::move(samples));
    });
}

} // namespace Sortwell
