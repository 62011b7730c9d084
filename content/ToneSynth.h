#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Sortwell {

// Makes the game's short sound effects and its music loop as plain PCM, so the game ships no
// audio files. Mono, 22.05 kHz; every clip fades in and out over a few milliseconds so it never
// clicks when it starts or stops. Clips come deferred (AudioClip::Deferred): their length is
// known at once, their samples are made the first time they sound.
class ToneSynth {
public:
    static constexpr int SampleRate = 22050;

    struct Note {
        float startSeconds;
        float seconds;
        float hertz;
        float volume = 0.5f;
    };

    // A tone gliding from one pitch to another, with a quick attack and an exponential decay.
    static std::shared_ptr<Engine::AudioClip> Sweep(std::string name, float seconds, float startHertz,
                                                    float endHertz, float volume);
    // A burst of soft noise under a gliding tone: a whoosh.
    static std::shared_ptr<Engine::AudioClip> Whoosh(std::string name, float seconds, float startHertz,
                                                     float endHertz, float volume);
    // Notes laid on a timeline (they may overlap); the clip lasts until the last one ends.
    static std::shared_ptr<Engine::AudioClip> Notes(std::string name, const std::vector<Note>& notes);
    // Equal-tempered pitch of a semitone offset from A4 (440 Hz).
    static float Pitch(int semitonesFromA4);
};

} // namespace Sortwell
