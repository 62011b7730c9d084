#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"

namespace Engine {

class Component;
class World;

// A voice started through the audio system. It stays tied to the device it was started on:
// once a back end installs another device, old voices read as not playing.
struct AudioVoice {
    VoiceId id = 0;
    std::uint64_t deviceGeneration = 0;
    explicit operator bool() const { return id != 0; }
};

// The world's sound output: the current device (silent by default, a back end installs its
// own) and the bookkeeping that ties voices to the components that started them, so a voice
// never outlives its owner by more than the frame in which the owner was destroyed.
class AudioSystem : public FrameSystem {
public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    AudioDevice& Device() { return *device; }
    // Replaces the device (null restores the silent one). Voices of the old device end with it.
    void SetDevice(std::unique_ptr<AudioDevice> newDevice);

    // Raised for every voice started, with its clip and whether it is a one-shot.
    Event<const AudioClip&, bool> onPlay;

    // Starts a voice owned by a component (may be null for voices nobody owns).
    AudioVoice StartVoice(const VoiceParams& params, bool isOneShot, Component* owner);
    void StopVoice(AudioVoice voice);
    bool IsPlaying(AudioVoice voice) const;
    double Position(AudioVoice voice) const;
    void SetPosition(AudioVoice voice, double seconds);
    void SetVolume(AudioVoice voice, float volume);
    void SetPitch(AudioVoice voice, float pitch);

    void OnFrame(FramePhase phase) override;

private:
    bool IsCurrent(AudioVoice voice) const { return voice.id != 0 && voice.deviceGeneration == generation; }

    World& world;
    std::unique_ptr<AudioDevice> device;
    std::uint64_t generation = 1;
    struct OwnedVoice {
        VoiceId id;
        Ref<Component> owner;
    };
    std::vector<OwnedVoice> owned;
};

} // namespace Engine
