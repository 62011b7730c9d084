#include "game/services/Audio_Manager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/state/PlayerPrefsManager.h"

namespace Sortwell {

void Audio_Manager::Awake() {
    // A second manager (e.g. one brought in by a reloaded scene) stays idle so the music
    // never plays twice.
    if (instance) return;
    instance = this;
    Init();
    // The switches are read again (and the music started) when the settings panel comes up, but
    // screens can sound before that, the menu's first entry among them: a sound saved off is off
    // from the first frame.
    soundMute = UISystems::PlayerPrefsManager::GetSoundState() == 0;
    musicMute = UISystems::PlayerPrefsManager::GetMusicState() == 0;
}

void Audio_Manager::Init() {
    for (const auto& sound : sounds) {
        if (!sound) continue;
        auto* source = &GetGameObject().AddComponent<Engine::AudioSource>();
        source->clip = sound->Clip;
        source->volume = sound->volume;
        source->pitch = sound->pitch;
        source->loop = sound->loop;
        source->IsPlayOnAwake = false;
        sound->Source = source;
    }
}

Sound* Audio_Manager::Find(const std::string& soundName) const {
    for (const auto& sound : sounds)
        if (sound && sound->name == soundName) return sound.get();
    return nullptr;
}

Sound* Audio_Manager::FindMusic() const {
    for (const auto& sound : sounds)
        if (sound && sound->audioType == AudioType::Music) return sound.get();
    return nullptr;
}

namespace {
// Puts the music's next start at a random point of its clip, so every session does not open
// on the same bar.
void StartAtRandomPoint(Engine::AudioSource& source) {
    float length = source.clip ? source.clip->LengthSeconds() : 0.0f;
    // A playing voice would be moved, then restarted from zero; stop it so the start point holds.
    if (source.IsPlaying()) source.Stop();
    source.SetTime(Engine::Random::Range(0.0f, length));
}
} // namespace

void Audio_Manager::play(const std::string& soundName) {
    Sound* sound = Find(soundName);
    if (!sound) return;
    Engine::AudioSource* source = sound->Source.Get();
    if (!source) return;
    if (sound->audioType == AudioType::Sound) {
        // One-shots overlap, so quick repeated requests do not cut each other off.
        if (!soundMute) source->PlayOneShot(sound->Clip);
        return;
    }
    if (musicMute) return;
    if (playStartRandom) StartAtRandomPoint(*source);
    source->Play();
}

void Audio_Manager::stop(const std::string& soundName) {
    Sound* sound = Find(soundName);
    if (!sound) {
        Engine::Log::Error("Sound with name " + soundName + " doesn't exist!");
        return;
    }
    if (Engine::AudioSource* source = sound->Source.Get()) source->Stop();
}

void Audio_Manager::PlayMusic() {
    Sound* music = FindMusic();
    if (!music) {
        Engine::Log::Error("Sound with music doesn't exist!");
        return;
    }
    Engine::AudioSource* source = music->Source.Get();
    if (!source || source->IsPlaying()) return;
    if (playStartRandom) StartAtRandomPoint(*source);
    source->Play();
}

void Audio_Manager::StopMusic() {
    Sound* music = FindMusic();
    if (!music) {
        Engine::Log::Error("Sound with music doesn't exist!");
        return;
    }
    if (Engine::AudioSource* source = music->Source.Get()) source->Stop();
}

void Audio_Manager::GetData() {
    soundMute = UISystems::PlayerPrefsManager::GetSoundState() == 0;
    int musicState = UISystems::PlayerPrefsManager::GetMusicState();
    musicMute = musicState == 0;
    if (musicState != 0)
        PlayMusic();
    else
        StopMusic();
}

void Audio_Manager::SwitchStateMusic(bool mute) {
    musicMute = mute;
    UISystems::PlayerPrefsManager::SetMusicState(mute ? 0 : 1);
    if (mute)
        StopMusic();
    else
        PlayMusic();
}

void Audio_Manager::SwitchStateSound(bool mute) {
    soundMute = mute;
    UISystems::PlayerPrefsManager::SetSoundState(mute ? 0 : 1);
}

void Audio_Manager::Play(const std::string& soundName) {
    if (Audio_Manager* manager = instance.Get()) manager->play(soundName);
}

} // namespace Sortwell
