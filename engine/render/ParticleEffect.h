#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class RenderRegistry;
class Time;

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f}; // as drawn now (faded when the effect fades out)
    glm::vec4 startColor{1.0f};
    float size = 0.0f;
    double birthTime = 0; // game time it was emitted
};

// A burst or stream of particles for feedback (combos, level completion).
//
// Play emits burstCount particles at once, then emissionRate particles per second for
// `duration` seconds; a looping effect starts over (with a new burst) every `duration` seconds
// until stopped. Particles leave the object's world position in a cone of half-angle `spread`
// degrees around the object's up direction, at startSpeed (varied by ± speedVariation of it),
// fall under `gravity`, and live `lifetime` seconds of game time. Each takes a colour from
// `colors` at random.
//
// The simulation runs headless in the late phase of every frame (see RenderRegistry), on game
// time; particles emitted by Play are first moved in the frame after it, so a particle lives
// exactly `lifetime` seconds counted the same way as a wait. The particles stay in world
// space when the object moves. Play while playing restarts the effect; deactivating the object
// stops it and clears its particles. Play on an object that is not active does nothing.
class ParticleEffect : public Component {
public:
    float duration = 1.0f;
    bool IsLooping = false;
    int burstCount = 10;
    float emissionRate = 0.0f; // per second
    float lifetime = 1.0f;
    float startSpeed = 2.0f;
    float speedVariation = 0.2f; // fraction of startSpeed
    float spread = 30.0f;        // degrees; 180 sends particles every way
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float startSize = 0.1f;
    float endSizeScale = 1.0f; // size at the end of a particle's life, relative to startSize
    std::vector<glm::vec4> colors{glm::vec4(1.0f)};
    bool IsFadingOut = true; // alpha falls to 0 over each particle's life
    int maxParticles = 256;  // emission beyond this many live particles is dropped
    bool IsPlayingOnEnable = false;

    void Play();
    // Stops at once and clears every particle.
    void Stop();
    // Stops emitting and lets the live particles finish their lives.
    void StopEmitting();
    // Emitting, or particles still alive.
    bool IsPlaying() const { return _isPlaying; }
    bool IsEmitting() const { return _isEmitting; }

    const std::vector<Particle>& Particles() const { return particles; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    void Simulate(const Time& time);
    void Emit(int count, double now);
    void Validate();

    std::vector<Particle> particles;
    bool _isPlaying = false;
    bool _isEmitting = false;
    std::int64_t playFrame = -1;
    double cycleStart = 0;
    double emittedUntil = 0;
    double pendingEmission = 0; // fractional particles carried between frames
};

} // namespace Engine
