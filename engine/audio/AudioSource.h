#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace Engine {

// Plays clips from an object. The source has one voice of its own (Play, Stop, IsPlaying,
// Time) and any number of one-shots that overlap it and each other. Volume and pitch changes
// reach the playing voices at the source's next update; loop is read when Play starts.
// Disabling or destroying the source stops everything it plays.
class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool IsPlayOnAwake = false; // Play whenever the source becomes active

    // (Re)starts the source's own voice from the time set by SetTime, or from the beginning.
    void Play();
    // Plays a clip once on top of whatever plays; repeated calls overlap.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale = 1);
    // Stops the own voice and every one-shot.
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip of the own voice; while it is not playing, where Play will start.
    float Time() const;
    // Moves the playing voice, or sets where the next Play starts. Clamped to the clip.
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSystem* System() const;
    bool CanPlay(const char* action, const AudioClip* candidate) const;
    float ClampToClip(float seconds) const;
    void PushLevels();

    AudioVoice voice;
    float appliedVolume = 1;
    float appliedPitch = 1;
    float startTime = 0;
    struct OneShot {
        AudioVoice voice;
        float volumeScale;
    };
    std::vector<OneShot> oneShots;
};

} // namespace Engine
