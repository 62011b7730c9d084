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
// rate (presses that place a cup) lies in the band, and the mechanics are the ones asked for:
// parking, covers, deep covers and hidden looks exactly those asked; big trays, long and bent
// belts when asked, kept out when asked with "no-", free otherwise.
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
    static constexpr int MaxTries = 20000;

    // What is asked for. Colours and cups are ranges, inclusive.
    struct Goal {
        Band band;
        std::vector<std::string> mechanics;
        int minColours = 1;
        int maxColours = 7;
        int minCups = 1;
        int maxCups = 1000;
    };

    // Why no level at all can meet the goal, whatever the seed (every colour fills at least one
    // tray of the smallest kind; the board holds so many belts of so many places), or empty.
    static std::string Impossible(const Goal& goal);

    // Deterministic: the same seed and goal give the same level.
    static std::optional<Found> Search(std::uint32_t seed, const Goal& goal, int& tries);
};

} // namespace Sortwell::Levels
