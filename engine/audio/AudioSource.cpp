/*
 * Turns a component's fields and calls into voices on the world's AudioSystem. It keeps only
 * handles: one for its own voice and a list for one-shots, each with its volume scale. Update
 * prunes finished one-shots and pushes volume and pitch when they differ from the applied copies.
 * Disabling and destroying both lead to Stop, which leaves empty handles, so running it twice does
 * no harm.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine {

AudioSystem* AudioSource::System() const { return GetWorld().FindService<AudioSystem>(); }

bool AudioSource::CanPlay(const char* action, const AudioClip* candidate) const {
    // An inactive source would never be told to stop, so it must not start anything.
    if (!IsActiveAndEnabled()) {
        Log::Error(std::string("Audio source on '") + GetGameObject().name + "': " + action +
                   " ignored, the source is inactive or disabled");
        return false;
    }
    if (!candidate) {
        Log::Error(std::string("Audio source on '") + GetGameObject().name + "': " + action + " has no clip to play");
        return false;
    }
    return true;
}

float AudioSource::ClampToClip(float seconds) const {
    if (!(seconds > 0)) return 0; // also NaN
    // Without a clip there is no upper limit yet; Play clamps again against the clip it starts.
    if (clip && seconds > clip->LengthSeconds()) return clip->LengthSeconds();
    return seconds;
}

void AudioSource::Play() {
    // Checked before the old voice is stopped, so a Play refused for lack of a clip leaves that
    // voice sounding.
    if (!CanPlay("Play", clip.get())) return;
    AudioSystem& audio = GetWorld().Service<AudioSystem>();
    audio.StopVoice(voice);
    VoiceParams params;
    params.clip = clip;
    params.volume = volume;
    params.pitch = pitch;
    params.IsLooping = loop;
    params.startSeconds = ClampToClip(startTime);
    // A start time serves one Play; the next begins at 0 unless SetTime stores a new one.
    startTime = 0;
    voice = audio.StartVoice(params, false, this);
    appliedVolume = volume;
    appliedPitch = pitch;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale) {
    if (!CanPlay("PlayOneShot", oneShotClip.get())) return;
    AudioSystem& audio = GetWorld().Service<AudioSystem>();
    std::erase_if(oneShots, [&audio](const OneShot& s) { return !audio.IsPlaying(s.voice); });
    VoiceParams params;
    params.clip = std::move(oneShotClip);
    params.volume = volume * volumeScale;
    params.pitch = pitch;
    AudioVoice started = audio.StartVoice(params, true, this);
    // The scale is stored so PushLevels can redo the product: volume 0.5 with scale 0.8 plays at
    // 0.4, and raising the volume to 1 gives 0.8.
    if (started) oneShots.push_back({started, volumeScale});
}

void AudioSource::Stop() {
    startTime = 0;
    AudioSystem* audio = System();
    if (audio) {
        audio->StopVoice(voice);
        for (auto& s : oneShots) audio->StopVoice(s.voice);
    }
    // Reset even when no audio system is found, so no stale handle remains.
    voice = {};
    oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    AudioSystem* audio = System();
    return audio && audio->IsPlaying(voice);
}

float AudioSource::Time() const {
    // Play has reset startTime, so after a clip runs out this reads 0 until SetTime changes it.
    if (!IsPlaying()) return startTime;
    return static_cast<float>(System()->Position(voice));
}

void AudioSource::SetTime(float seconds) {
    seconds = ClampToClip(seconds);
    if (IsPlaying())
        System()->SetPosition(voice, seconds);
    else
        startTime = seconds;
}

void AudioSource::OnEnable() {
    // The clip test keeps a source without a clip from logging Play's error whenever it is
    // enabled.
    if (IsPlayOnAwake && clip) Play();
}

void AudioSource::Update() {
    if (AudioSystem* audio = System())
        std::erase_if(oneShots, [audio](const OneShot& s) { return !audio->IsPlaying(s.voice); });
    if (volume != appliedVolume || pitch != appliedPitch) PushLevels();
}

void AudioSource::PushLevels() {
    appliedVolume = volume;
    appliedPitch = pitch;
    AudioSystem* audio = System();
    if (!audio) return;
    audio->SetVolume(voice, volume);
    audio->SetPitch(voice, pitch);
    for (auto& s : oneShots) {
        audio->SetVolume(s.voice, volume * s.volumeScale);
        audio->SetPitch(s.voice, pitch);
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

} // namespace Engine
