/*
 * Simulates playback by arithmetic on a clock, so nothing has to be advanced frame by frame.
 * StartVoice stores a voice under a new id with an anchor time and position, and later queries
 * work out where it is from the anchor and the current time. Lookups by id go through FindPlaying,
 * which treats a voice that has run out as absent even while it is still in the map. Update and
 * StartVoice erase such leftovers.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

namespace Engine {

namespace {
// NaN fails the comparison too, so it becomes 0 just as a negative volume does.
float SafeVolume(float volume) { return volume > 0 ? volume : 0.0f; }
// A stalled voice (pitch 0) holds its place, as a mixer would; negative pitch is not played.
float SafePitch(float pitch) { return pitch > 0 ? pitch : 0.0f; }
} // namespace

// Only a reference is kept, so the clock must outlive the device.
NullAudioDevice::NullAudioDevice(const Time& clockToFollow) : clock(clockToFollow) {}

double NullAudioDevice::Now() const { return clock.RealTime(); }

double NullAudioDevice::RawPosition(const Voice& voice) const {
    return voice.anchorPosition + (Now() - voice.anchorTime) * voice.pitch;
}

bool NullAudioDevice::IsPlaying(const Voice& voice) const {
    double length = voice.clip->LengthSeconds();
    // Checked before looping, so an empty clip cannot loop and VoicePosition never divides by a
    // zero length.
    if (length <= 0) return false;
    if (voice.IsLooping) return true;
    // The clock is a float sum of frame times; the tolerance lets sixty frames of 1/60 s
    // finish a one-second clip.
    return RawPosition(voice) < length - TimeTolerance;
}

const NullAudioDevice::Voice* NullAudioDevice::FindPlaying(VoiceId id) const {
    auto it = voices.find(id);
    if (it == voices.end() || !IsPlaying(it->second)) return nullptr;
    return &it->second;
}

NullAudioDevice::Voice* NullAudioDevice::FindPlaying(VoiceId id) {
    return const_cast<Voice*>(static_cast<const NullAudioDevice&>(*this).FindPlaying(id));
}

VoiceId NullAudioDevice::StartVoice(const VoiceParams& params) {
    // Ids count up from 1, which leaves 0 free to mean that no voice was started.
    if (!params.clip) return 0;
    DropFinished();
    Voice voice;
    voice.clip = params.clip;
    voice.volume = SafeVolume(params.volume);
    voice.pitch = SafePitch(params.pitch);
    voice.IsLooping = params.IsLooping;
    voice.anchorTime = Now();
    voice.anchorPosition = std::isfinite(params.startSeconds) ? std::max(0.0, params.startSeconds) : 0.0;
    VoiceId id = nextId++;
    voices.emplace(id, std::move(voice));
    return id;
}

void NullAudioDevice::StopVoice(VoiceId id) { voices.erase(id); }

bool NullAudioDevice::IsVoicePlaying(VoiceId id) const { return FindPlaying(id) != nullptr; }

double NullAudioDevice::VoicePosition(VoiceId id) const {
    const Voice* voice = FindPlaying(id);
    if (!voice) return 0;
    double position = RawPosition(*voice);
    // On a looping two-second clip a raw position of 5 s reads as 1 s.
    if (voice->IsLooping) position = std::fmod(position, static_cast<double>(voice->clip->LengthSeconds()));
    return position;
}

void NullAudioDevice::SetVoicePosition(VoiceId id, double seconds) {
    Voice* voice = FindPlaying(id);
    if (!voice) return;
    voice->anchorTime = Now();
    // A position at or past the end of a voice that does not loop finishes it at once.
    voice->anchorPosition = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

void NullAudioDevice::SetVoiceVolume(VoiceId id, float volume) {
    if (Voice* voice = FindPlaying(id)) voice->volume = SafeVolume(volume);
}

void NullAudioDevice::SetVoicePitch(VoiceId id, float pitch) {
    Voice* voice = FindPlaying(id);
    if (!voice) return;
    // Must come before the new time and pitch are stored, since it reads the old ones. Two seconds
    // at pitch 1 anchor at 2; one second later at pitch 2 the position is 4, not 3 * 2 = 6.
    voice->anchorPosition = RawPosition(*voice);
    voice->anchorTime = Now();
    voice->pitch = SafePitch(pitch);
}

void NullAudioDevice::Update() { DropFinished(); }

void NullAudioDevice::DropFinished() {
    std::erase_if(voices, [this](const auto& entry) { return !IsPlaying(entry.second); });
}

int NullAudioDevice::PlayingVoiceCount() const {
    int count = 0;
    // Tested one by one because finished voices may still be in the map.
    for (auto& [id, voice] : voices) count += IsPlaying(voice) ? 1 : 0;
    return count;
}

float NullAudioDevice::VoiceVolume(VoiceId id) const {
    const Voice* voice = FindPlaying(id);
    return voice ? voice->volume : 0.0f;
}

float NullAudioDevice::VoicePitch(VoiceId id) const {
    const Voice* voice = FindPlaying(id);
    return voice ? voice->pitch : 0.0f;
}

} // namespace Engine
