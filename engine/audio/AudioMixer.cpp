/*
 * Keeps a table of voices and turns them into blocks of output samples. Start checks the clip and
 * adds a voice, the setters change it by id, and Mix advances each live voice while adding it to
 * the buffer. Ending a voice, by Stop or by running out of clip, only sets IsFinished. The entry
 * stays until DropFinished, and FindPlaying hides it meanwhile, so an ended id cannot be revived.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// The rate is kept at 1 or more because MixVoice divides by it.
AudioMixer::AudioMixer(int outputRate, int outputChannels)
    : outputRate(std::max(1, outputRate)), outputChannels(std::max(1, outputChannels)) {}

VoiceId AudioMixer::Start(const VoiceParams& params) {
    if (!params.clip || params.clip->FrameCount() <= 0 || params.clip->sampleRate <= 0) return 0;
    Voice voice;
    voice.clip = params.clip;
    voice.volume = std::max(0.0f, params.volume);
    voice.pitch = std::max(0.0f, params.pitch);
    voice.IsLooping = params.IsLooping;
    const double length = static_cast<double>(voice.clip->FrameCount());
    voice.frame = std::max(0.0, params.startSeconds) * voice.clip->sampleRate;
    if (voice.frame >= length) {
        if (!voice.IsLooping) return 0;
        // For a looping clip of 44100 frames at 44100 Hz, a start of 2.5 s is frame 110250, which
        // wraps to 22050.
        voice.frame = std::fmod(voice.frame, length);
    }
    VoiceId id = nextId++;
    voices.emplace(id, std::move(voice));
    return id;
}

const AudioMixer::Voice* AudioMixer::FindPlaying(VoiceId id) const {
    auto it = voices.find(id);
    return it == voices.end() || it->second.IsFinished ? nullptr : &it->second;
}

AudioMixer::Voice* AudioMixer::FindPlaying(VoiceId id) {
    auto it = voices.find(id);
    return it == voices.end() || it->second.IsFinished ? nullptr : &it->second;
}

void AudioMixer::Stop(VoiceId id) {
    if (Voice* voice = FindPlaying(id)) voice->IsFinished = true;
}

bool AudioMixer::IsPlaying(VoiceId id) const { return FindPlaying(id) != nullptr; }

double AudioMixer::Position(VoiceId id) const {
    const Voice* voice = FindPlaying(id);
    // The read position counts frames at the clip's own rate, so neither pitch nor output rate
    // enters here.
    return voice ? voice->frame / voice->clip->sampleRate : 0.0;
}

void AudioMixer::SetPosition(VoiceId id, double seconds) {
    Voice* voice = FindPlaying(id);
    if (!voice) return;
    const double length = static_cast<double>(voice->clip->FrameCount());
    double frame = std::max(0.0, seconds) * voice->clip->sampleRate;
    if (frame >= length) {
        if (!voice->IsLooping) {
            // Seeking to the end or past it finishes a voice that does not loop, matching Start,
            // which refuses such a position.
            voice->IsFinished = true;
            return;
        }
        frame = std::fmod(frame, length);
    }
    voice->frame = frame;
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    if (Voice* voice = FindPlaying(id)) voice->volume = std::max(0.0f, volume);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
    if (Voice* voice = FindPlaying(id)) voice->pitch = std::max(0.0f, pitch);
}

void AudioMixer::MixVoice(Voice& voice, float* out, int frames) const {
    const AudioClip& clip = *voice.clip;
    const std::int64_t length = clip.FrameCount();
    const int clipChannels = clip.channels;
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 into a 44100 Hz output gives 0.5,
    // and pitch 2 gives 1. Pitch 0 gives 0, so the voice holds its place and does not end by
    // itself.
    const double step = static_cast<double>(voice.pitch) * clip.sampleRate / outputRate;
    // Reads the vector directly, not through Samples(), so a deferred clip must be made before its
    // voice is mixed.
    const float* samples = clip.samples.data();
    for (int f = 0; f < frames; ++f) {
        const auto i0 = static_cast<std::int64_t>(voice.frame);
        const float t = static_cast<float>(voice.frame - static_cast<double>(i0));
        std::int64_t i1 = i0 + 1;
        // After the last frame a looping voice blends towards frame 0, and a voice played once
        // blends towards silence.
        const bool hasNext = i1 < length || voice.IsLooping;
        if (i1 >= length) i1 = 0;
        for (int c = 0; c < outputChannels; ++c) {
            // A mono clip feeds every speaker; otherwise channels pair up, repeating if the
            // output has more of them.
            const int source = c % clipChannels;
            const float a = samples[i0 * clipChannels + source];
            const float b = hasNext ? samples[i1 * clipChannels + source] : 0.0f;
            out[f * outputChannels + c] += (a + (b - a) * t) * voice.volume;
        }
        voice.frame += step;
        if (voice.frame >= static_cast<double>(length)) {
            if (!voice.IsLooping) {
                voice.IsFinished = true;
                return;
            }
            // A remainder rather than one subtraction, since a large step can pass a short clip's
            // length more than once. The fraction is kept, so the loop stays in time.
            voice.frame = std::fmod(voice.frame, static_cast<double>(length));
        }
    }
}

void AudioMixer::Mix(float* out, int frames) {
    const int count = std::max(0, frames) * outputChannels;
    std::fill(out, out + count, 0.0f);
    for (auto& [id, voice] : voices)
        if (!voice.IsFinished) MixVoice(voice, out, frames);
    // Clamped only after the voices are summed: two samples of 0.8 add up to 1.6 and are written
    // as 1.0.
    for (int i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::DropFinished() {
    std::erase_if(voices, [](const auto& entry) { return entry.second.IsFinished; });
}

int AudioMixer::PlayingVoiceCount() const {
    return static_cast<int>(std::count_if(voices.begin(), voices.end(),
                                          [](const auto& entry) { return !entry.second.IsFinished; }));
}

} // namespace Engine
