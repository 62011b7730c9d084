/*
 * Pairs sound names with synthesised clips and wraps them in the records that Build returns. The
 * clips live in one map, made on the first lookup and kept for the rest of the run, while each
 * record is allocated anew. Build walks the effect names in order and adds the music record last,
 * so a name has to be known both to the list and to the map.
 */
#include "content/SoundTable.h"

#include <map>

#include "content/ToneSynth.h"

namespace Sortwell {

namespace {

using Clip = std::shared_ptr<const Engine::AudioClip>;

// Semitones from A4.
constexpr int C5 = 3, E5 = 7, G5 = 10, C6 = 15, E6 = 19, G6 = 22;
constexpr int A4 = 0, F4 = -4, D4 = -7, C4 = -9, G4 = -2, E4 = -5;

Clip MakeMusic() {
    // A calm four-bar loop: a bass note per beat and a simple tune over it, 100 beats a minute.
    const float beat = 0.6f;
    // Twelve semitones are an octave, so C4 - 12 is -21, and Pitch gives 440 * 2^(-21/12), about
    // 131 Hz.
    const int bass[] = {C4 - 12, C4 - 12, A4 - 24, A4 - 24, F4 - 12, F4 - 12, G4 - 12, G4 - 12,
                        C4 - 12, C4 - 12, A4 - 24, A4 - 24, F4 - 12, G4 - 12, C4 - 12, C4 - 12};
    const int tune[] = {E5, G5, C6, G5, A4 + 12, G5, E5, C5, F4 + 12, A4 + 12, C6, A4 + 12, G5, D4 + 24, E5, C5};
    std::vector<ToneSynth::Note> notes;
    // One index reads both arrays, one entry per beat. A longer or shorter loop means changing
    // bass, tune and this 16 together.
    for (int i = 0; i < 16; ++i) {
        // A bass note lasts 0.57 s of the 0.6 s beat, so it ends before the next one starts. With
        // one bass and one tune note at a time the volumes add up to 0.38, well below the level
        // where samples are clamped.
        notes.push_back({beat * float(i), beat * 0.95f, ToneSynth::Pitch(bass[i]), 0.22f});
        notes.push_back({beat * float(i), beat * 0.8f, ToneSynth::Pitch(tune[i]), 0.16f});
    }
    return ToneSynth::Notes(SoundTable::MusicName, notes);
}

const std::map<std::string, Clip>& Clips() {
    // Each key is also the name given to its clip. Notes may overlap: in "Done" the second starts
    // at 0.08 s while the first rings until 0.25 s, and the clip ends at 0.38 s.
    static const std::map<std::string, Clip> clips{
        {"Click", ToneSynth::Sweep("Click", 0.05f, 1500.0f, 1100.0f, 0.5f)},
        {"Fly", ToneSynth::Whoosh("Fly", 0.22f, 420.0f, 900.0f, 0.35f)},
        {"Jump", ToneSynth::Sweep("Jump", 0.14f, 330.0f, 720.0f, 0.45f)},
        {"Done", ToneSynth::Notes("Done", {{0.0f, 0.25f, ToneSynth::Pitch(E5)}, {0.08f, 0.3f, ToneSynth::Pitch(C6)}})},
        {"Combo1", ToneSynth::Notes("Combo1", {{0.0f, 0.14f, ToneSynth::Pitch(C5)},
                                               {0.09f, 0.14f, ToneSynth::Pitch(E5)},
                                               {0.18f, 0.22f, ToneSynth::Pitch(G5)}})},
        {"Combo2", ToneSynth::Notes("Combo2", {{0.0f, 0.12f, ToneSynth::Pitch(C6)},
                                               {0.08f, 0.12f, ToneSynth::Pitch(E6)},
                                               {0.16f, 0.12f, ToneSynth::Pitch(G6)},
                                               {0.24f, 0.3f, ToneSynth::Pitch(C6 + 12)}})},
        {"Popup", ToneSynth::Sweep("Popup", 0.09f, 600.0f, 1000.0f, 0.4f)},
        {"Level_Complete", ToneSynth::Notes("Level_Complete", {{0.0f, 0.18f, ToneSynth::Pitch(C5)},
                                                               {0.15f, 0.18f, ToneSynth::Pitch(E5)},
                                                               {0.30f, 0.18f, ToneSynth::Pitch(G5)},
                                                               {0.45f, 0.6f, ToneSynth::Pitch(C6)},
                                                               {0.45f, 0.6f, ToneSynth::Pitch(E5), 0.3f}})},
        {"Game_Over", ToneSynth::Notes("Game_Over", {{0.0f, 0.3f, ToneSynth::Pitch(G4)},
                                                     {0.25f, 0.3f, ToneSynth::Pitch(E4)},
                                                     {0.5f, 0.5f, ToneSynth::Pitch(C4)}})},
        {SoundTable::MusicName, MakeMusic()},
    };
    return clips;
}

std::shared_ptr<Sound> Record(const std::string& name, AudioType type, float volume, bool loop) {
    auto sound = std::make_shared<Sound>();
    sound->name = name;
    sound->audioType = type;
    // A name without an entry in the map makes at() throw std::out_of_range, so a new effect needs
    // its clip above before it joins SoundNames.
    sound->Clip = Clips().at(name);
    sound->volume = volume;
    sound->loop = loop;
    return sound;
}

} // namespace

const std::vector<std::string>& SoundTable::SoundNames() {
    static const std::vector<std::string> names{"Click",  "Fly",   "Jump",           "Done",     "Combo1",
                                                "Combo2", "Popup", "Level_Complete", "Game_Over"};
    return names;
}

std::vector<std::shared_ptr<Sound>> SoundTable::Build() {
    std::vector<std::shared_ptr<Sound>> table;
    for (const std::string& name : SoundNames()) table.push_back(Record(name, AudioType::Sound, 1.0f, false));
    table.push_back(Record(MusicName, AudioType::Music, 0.5f, true));
    return table;
}

} // namespace Sortwell
