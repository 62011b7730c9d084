/*
 * Runs a particle effect on game time. Play repairs the settings, resets the emission clock and
 * fires the first burst. On later frames Simulate drops expired particles, moves the rest and then
 * works out how many new ones are due, which Emit creates. Between frames, cycleStart and
 * emittedUntil mark how far emission has got, and pendingEmission holds the fraction not yet
 * emitted.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

namespace {
// Bursts a single frame may start, so a looping effect with a tiny duration cannot stall a
// long frame.
constexpr int MaxCyclesPerFrame = 64;
} // namespace

void ParticleEffect::OnEnable() {
    GetWorld().Service<RenderRegistry>().Add(*this);
    if (IsPlayingOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    Stop();
    GetWorld().Service<RenderRegistry>().Remove(*this);
}

void ParticleEffect::Validate() {
    const std::string where = "ParticleEffect on '" + GetGameObject().name + "': ";
    auto fix = [&](auto& field, auto fallback, const char* what, const char* rule) {
        Log::Error(where + what + " " + rule + " (got " + std::to_string(field) + "); using " +
                   std::to_string(fallback));
        field = fallback;
    };
    // Written as a negation so that NaN, which fails every comparison, is replaced too. Simulate
    // divides by this value.
    if (!(lifetime > 0)) fix(lifetime, 1.0f, "lifetime", "must be positive");
    if (!(duration >= 0)) fix(duration, 1.0f, "duration", "must not be negative");
    // With a zero duration a cycle would end where it began, and Simulate would fire bursts up to
    // MaxCyclesPerFrame every frame.
    if (IsLooping && !(duration > 0)) fix(duration, 1.0f, "duration", "must be positive for a looping effect");
    if (burstCount < 0) fix(burstCount, 0, "burstCount", "must not be negative");
    if (!(emissionRate >= 0)) fix(emissionRate, 0.0f, "emissionRate", "must not be negative");
    if (maxParticles < 0) fix(maxParticles, 0, "maxParticles", "must not be negative");
    if (!(spread >= 0 && spread <= 180)) fix(spread, std::clamp(spread, 0.0f, 180.0f), "spread", "must lie in 0..180");
    if (!(startSize >= 0)) fix(startSize, 0.0f, "startSize", "must not be negative");
}

void ParticleEffect::Play() {
    if (!IsActiveAndEnabled()) return;
    Validate();
    const Time& time = GetWorld().GetTime();
    double now = time.GameTime();
    particles.clear();
    // Needs the validated maxParticles, since a negative one would turn into a huge size. A burst
    // of 10 reserves 16; a burst of 500 with a limit of 256 reserves 256.
    particles.reserve(static_cast<size_t>(std::min(maxParticles, std::max(burstCount, 16))));
    _isPlaying = true;
    _isEmitting = true;
    playFrame = time.FrameCount();
    cycleStart = now;
    emittedUntil = now;
    pendingEmission = 0;
    Emit(burstCount, now);
}

void ParticleEffect::Stop() {
    particles.clear();
    _isPlaying = false;
    _isEmitting = false;
}

void ParticleEffect::StopEmitting() {
    _isEmitting = false;
    // With particles left, Simulate clears _isPlaying once the last one expires.
    if (particles.empty()) _isPlaying = false;
}

void ParticleEffect::Emit(int count, double now) {
    // With 250 live particles and a limit of 256, a request for 10 yields 6; the other 4 are not
    // made up later.
    count = std::min(count, maxParticles - static_cast<int>(particles.size()));
    if (count <= 0) return;
    const GameObject& object = GetGameObject();
    glm::vec3 origin = object.Position();
    glm::quat rotation = object.Rotation();
    float minCos = std::cos(glm::radians(spread));
    for (int i = 0; i < count; ++i) {
        // Uniform over the cap of the cone around local up.
        float cosTheta = Random::Range(minCos, 1.0f);
        // Rounding can push the difference slightly below zero, where sqrt would give NaN.
        float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        float phi = Random::Range(0.0f, glm::two_pi<float>());
        glm::vec3 direction = rotation * glm::vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        float speed = startSpeed * (1.0f + Random::Range(-speedVariation, speedVariation));
        Particle p;
        p.position = origin;
        p.velocity = direction * speed;
        p.startColor = colors.empty() ? glm::vec4(1.0f)
                                      : colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
        p.color = p.startColor;
        p.size = startSize;
        p.birthTime = now;
        particles.push_back(p);
    }
}

void ParticleEffect::Simulate(const Time& time) {
    if (!_isPlaying || time.FrameCount() == playFrame) return;
    const double now = time.GameTime();
    const float dt = time.DeltaTime();

    // Expiring before the update keeps t below 1 there, so the fade factor 1 - t cannot turn
    // negative.
    std::erase_if(particles, [&](const Particle& p) { return now - p.birthTime >= lifetime - TimeTolerance; });
    for (Particle& p : particles) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        float t = static_cast<float>((now - p.birthTime) / lifetime);
        p.size = startSize * (1.0f + (endSizeScale - 1.0f) * t);
        p.color = p.startColor;
        if (IsFadingOut) p.color.a *= 1.0f - t;
    }

    // Emission over the time since the last frame, one cycle at a time.
    for (int cycle = 0; _isEmitting && cycle < MaxCyclesPerFrame; ++cycle) {
        double cycleEnd = cycleStart + duration;
        double spanEnd = std::min(now, cycleEnd);
        pendingEmission += emissionRate * std::max(0.0, spanEnd - emittedUntil);
        emittedUntil = spanEnd;
        // At 10 per second and 0.016 s frames, 0.16 builds up per frame; the seventh reaches 1.12,
        // emits one and carries 0.12. The tolerance can round up a sum just short of a whole
        // number, hence the clamp at zero below.
        auto whole = static_cast<int>(std::floor(pendingEmission + TimeTolerance));
        if (whole > 0) {
            pendingEmission = std::max(0.0, pendingEmission - whole);
            Emit(whole, now);
        }
        if (now < cycleEnd - TimeTolerance) break;
        if (!IsLooping) {
            _isEmitting = false;
            break;
        }
        // Continues from the cycle's end, not from now, so late frames cause no drift: with a
        // duration of 1, a frame at 1.05 starts the next cycle at 1.0 and the next pass covers the
        // remaining 0.05.
        cycleStart = cycleEnd;
        emittedUntil = cycleEnd;
        Emit(burstCount, now);
    }
    if (!_isEmitting && particles.empty()) _isPlaying = false;
}

} // namespace Engine
