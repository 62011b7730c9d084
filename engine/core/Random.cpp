/*
 * Draws its numbers from one shared generator, so each draw moves the sequence on for every later
 * caller.
 */
#include "engine/core/Random.h"

namespace Engine {

std::mt19937& Random::Engine() {
    // Without InitState every run starts from this same seed.
    static std::mt19937 engine(0x5eedu);
    return engine;
}

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // uniform_real_distribution is half-open; draw on a 24-bit grid so both ends can come up.
    std::uniform_int_distribution<std::uint32_t> dist(0, 1u << 24);
    // A draw of 0 gives 0, 1u << 23 gives 0.5 and 1u << 24 gives 1; a float holds each of these
    // integers exactly.
    float unit = static_cast<float>(dist(Engine())) / static_cast<float>(1u << 24);
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

float Random::Value() { return Range(0.0f, 1.0f); }

} // namespace Engine
