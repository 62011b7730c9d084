#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Sortwell {

enum class AudioType : int { Music = 0, Sound = 1 };

// One entry of the sound table.
struct Sound {
    std::string name;
    AudioType audioType = AudioType::Sound;
    std::shared_ptr<const Engine::AudioClip> Clip;
    Engine::Ref<Engine::AudioSource> Source;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
};

// Plays every sound of the game by name and keeps the one music track, under the saved
// sound and music switches.
class Audio_Manager : public Engine::Component {
public:
    std::vector<std::shared_ptr<Sound>> sounds; // empty entries are ignored
    bool soundMute = false;
    bool musicMute = false;
    bool playStartRandom = false;
    static inline Engine::Ref<Audio_Manager> instance;

    void play(const std::string& soundName);
    void stop(const std::string& soundName);
    void PlayMusic();
    void StopMusic();
    void GetData();
    void SwitchStateMusic(bool mute);
    void SwitchStateSound(bool mute);
    // Plays a sound through the live manager, if there is one.
    static void Play(const std::string& soundName);

protected:
    void Awake() override;

private:
    void Init();
    Sound* Find(const std::string& soundName) const;
    Sound* FindMusic() const;
};

} // namespace Sortwell
