#pragma once
#include <cstdint>
#include <random>

namespace Engine {

// The engine's one random stream. Seed it in tests and in the scenario runner for repeatable runs.
class Random {
public:
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float Value();
    static void InitState(std::uint32_t seed);

private:
    static std::mt19937& Engine();
};

} // namespace Engine
