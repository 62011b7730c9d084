/*
 * Forwards voice calls to the mixer, holding a Guard around each one so that a platform pulling
 * from another thread does not mix halfway through a change.
 */
#include "engine/audio/MixerAudioDevice.h"

#include "engine/core/Log.h"

namespace Engine {

MixerAudioDevice::MixerAudioDevice(int outputRate, int outputChannels) : mixer(outputRate, outputChannels) {}

VoiceId MixerAudioDevice::StartVoice(const VoiceParams& params) {
    VoiceId id = 0;
    {
        // The inner block releases the lock before the logging below, so the pulling side does not
        // wait for it.
        Guard guard(*this);
        // Gives 0 for a null clip, so a non-zero id means params.clip can be read below.
        id = mixer.Start(params);
    }
    // One line per clip, the first time it sounds: a session's log tells which sounds were
    // really mixed, without anyone listening.
    if (id != 0 && voicedClips.insert(params.clip->name).second)
        Log::Info("audio: first voice of " + params.clip->name + (params.IsLooping ? ", looping" : ""));
    return id;
}

void MixerAudioDevice::StopVoice(VoiceId id) {
    Guard guard(*this);
    mixer.Stop(id);
}

bool MixerAudioDevice::IsVoicePlaying(VoiceId id) const {
    Guard guard(*this);
    return mixer.IsPlaying(id);
}

double MixerAudioDevice::VoicePosition(VoiceId id) const {
    Guard guard(*this);
    return mixer.Position(id);
}

void MixerAudioDevice::SetVoicePosition(VoiceId id, double seconds) {
    Guard guard(*this);
    mixer.SetPosition(id, seconds);
}

void MixerAudioDevice::SetVoiceVolume(VoiceId id, float volume) {
    Guard guard(*this);
    mixer.SetVolume(id, volume);
}

void MixerAudioDevice::SetVoicePitch(VoiceId id, float pitch) {
    Guard guard(*this);
    mixer.SetPitch(id, pitch);
}

void MixerAudioDevice::Update() {
    // Dropping entries changes the map that Mix walks through, so this needs the lock as well.
    Guard guard(*this);
    mixer.DropFinished();
}

} // namespace Engine
