/*
 * Routes voice calls to the current device. A handle pairs the device's id with the generation it
 * was issued in, and a handle from an older generation is ignored before it reaches the device.
 * Voices with an owner are listed when they start and swept at the end of the frame.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace Engine {

AudioSystem::AudioSystem(World& ownerWorld)
    : world(ownerWorld), device(std::make_unique<NullAudioDevice>(ownerWorld.GetTime())) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> newDevice) {
    // These ids belong to the old device; left in the list, they could make the sweep stop
    // unrelated voices of the new device that carry the same numbers.
    owned.clear();
    device = newDevice ? std::move(newDevice) : std::make_unique<NullAudioDevice>(world.GetTime());
    // A handle with id 3 and generation 1 no longer matches once this is 2, even if the new device
    // also issues an id 3.
    ++generation;
}

AudioVoice AudioSystem::StartVoice(const VoiceParams& params, bool isOneShot, Component* owner) {
    if (!params.clip) return {};
    // Must come before the device call, because the mixer reads the sample vector directly and
    // does not make it.
    if (!device->IsSilent()) params.clip->Samples();
    VoiceId id = device->StartVoice(params);
    if (id == 0) return {};
    if (owner) owned.push_back({id, Ref<Component>(owner)});
    onPlay.Raise(*params.clip, isOneShot);
    return {id, generation};
}

void AudioSystem::StopVoice(AudioVoice voice) {
    if (IsCurrent(voice)) device->StopVoice(voice.id);
}

bool AudioSystem::IsPlaying(AudioVoice voice) const { return IsCurrent(voice) && device->IsVoicePlaying(voice.id); }

double AudioSystem::Position(AudioVoice voice) const { return IsCurrent(voice) ? device->VoicePosition(voice.id) : 0; }

void AudioSystem::SetPosition(AudioVoice voice, double seconds) {
    if (IsCurrent(voice)) device->SetVoicePosition(voice.id, seconds);
}

void AudioSystem::SetVolume(AudioVoice voice, float volume) {
    if (IsCurrent(voice)) device->SetVoiceVolume(voice.id, volume);
}

void AudioSystem::SetPitch(AudioVoice voice, float pitch) {
    if (IsCurrent(voice)) device->SetVoicePitch(voice.id, pitch);
}

void AudioSystem::OnFrame(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) return;
    // Owners normally stop their voices when disabled; this catches a voice whose owner went
    // without that (for instance one that never became active), and forgets finished ones.
    std::erase_if(owned, [this](const OwnedVoice& v) {
        if (!v.owner) {
            device->StopVoice(v.id);
            return true;
        }
        return !device->IsVoicePlaying(v.id);
    });
    // Runs after the sweep, so a mixer device drops the voices stopped above in the same frame.
    device->Update();
}

} // namespace Engine
