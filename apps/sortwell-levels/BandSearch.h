#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LevelStats.h"
#include "game/level/LevelData.h"

namespace Sortwell::Levels {

// Looks for a level of a given difficulty: random well-formed levels from the game's level
// generator, kept only when check finds nothing, the solver proves a win, the random-play win
// rate (presses that place a cup) lies in the band and every asked-for mechanic is there.
class BandSearch {
public:
    struct Band {
        std::string name;
        double low = 0.0;
        double high = 1.0;
    };
    static const std::vector<Band>& Bands();
    static std::optional<Band> FindBand(const std::string& name);
    // The names --mechanics takes.
    static const std::vector<std::string>& MechanicNames();

    struct Found {
        LevelData level;
        LevelStats stats;
        std::uint64_t generatorSeed = 0;
        int tries = 0;
    };
    static constexpr int MaxTries = 600;

    // Deterministic: the same seed, band and mechanics give the same level.
    static std::optional<Found> Search(std::uint32_t seed, const Band& band, const std::vector<std::string>& mechanics,
                                       int& tries);
};

} // namespace Sortwell::Levels
