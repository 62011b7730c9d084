#include "BandSearch.h"

#include <algorithm>

#include "DesignCheck.h"
#include "game/autoplay/LevelGenerator.h"

namespace Sortwell::Levels {

namespace {

// Enough for most generated levels to be judged exactly, few enough that a try stays quick.
constexpr std::size_t SearchBoardLimit = 100000;

bool Wants(const std::vector<std::string>& mechanics, const std::string& name) {
    return std::find(mechanics.begin(), mechanics.end(), name) != mechanics.end();
}

// The names of --mechanics, as LevelStats calls them.
std::string StatsName(const std::string& name) {
    std::string spaced = name;
    std::replace(spaced.begin(), spaced.end(), '-', ' ');
    return spaced;
}

// Harder bands get more colours and belts to try with; each try draws its own within them.
LevelGenerator::Options OptionsFor(const BandSearch::Band& band, const std::vector<std::string>& mechanics, int attempt) {
    LevelGenerator::Options options;
    const bool isEasy = band.low >= 0.95;
    const bool isHard = band.high <= 0.65;
    const int spread = attempt % 4;
    options.maxColours = isEasy ? 3 + spread % 2 : isHard ? 6 + spread % 2 : 5 + spread % 3;
    options.minBelts = isEasy ? 1 : 2;
    options.maxBelts = isEasy ? 3 : isHard ? 6 : 4 + spread % 2;
    options.maxTrayLines = 3;
    options.maxTraysPerLine = isEasy ? 3 : 6;
    const bool wantsCovers = Wants(mechanics, "covers") || Wants(mechanics, "deep-covers");
    options.upperLayerChance = wantsCovers ? 0.7f : 0.0f;
    options.hideChance = Wants(mechanics, "hidden-cups") || Wants(mechanics, "hidden-trays") ? 0.2f : 0.0f;
    return options;
}

bool IsClean(const LevelData& level) {
    LevelsDatabase one;
    one.levels = {level};
    for (const DesignCheck::Problem& problem : DesignCheck::CheckDatabase(one)) {
        // A one-level file is short of the game's ten, and level 0's tutorial rule is the campaign's business.
        if (problem.where == "levels" || problem.message.find("tutorial") != std::string::npos) continue;
        return false;
    }
    return true;
}

} // namespace

const std::vector<BandSearch::Band>& BandSearch::Bands() {
    static const std::vector<Band> bands{{"tutorial", 0.97, 1.0},
                                         {"breather", 0.95, 1.0},
                                         {"normal", 0.75, 0.95},
                                         {"hard", 0.40, 0.65},
                                         {"hardest", 0.20, 0.45}};
    return bands;
}

std::optional<BandSearch::Band> BandSearch::FindBand(const std::string& name) {
    for (const Band& band : Bands())
        if (band.name == name) return band;
    return std::nullopt;
}

const std::vector<std::string>& BandSearch::MechanicNames() {
    static const std::vector<std::string> names{"covers",    "deep-covers", "hidden-cups", "hidden-trays",
                                                "bent-belts", "long-belt",  "big-trays"};
    return names;
}

std::optional<BandSearch::Found> BandSearch::Search(std::uint32_t seed, const Band& band,
                                                    const std::vector<std::string>& mechanics, int& tries) {
    for (tries = 1; tries <= MaxTries; ++tries) {
        const std::uint64_t generatorSeed = (static_cast<std::uint64_t>(seed) << 20) + static_cast<std::uint64_t>(tries);
        LevelData level = LevelGenerator::Generate(generatorSeed, OptionsFor(band, mechanics, tries));
        if (!IsClean(level)) continue;
        LevelStats stats = LevelStats::Of(level, SearchBoardLimit);
        if (!stats.isWinnable) continue;
        const double rate = stats.play.winRatePlacingPress;
        if (rate < band.low || rate > band.high) continue;
        const bool hasAll = std::all_of(mechanics.begin(), mechanics.end(), [&stats](const std::string& name) {
            return std::find(stats.mechanics.begin(), stats.mechanics.end(), StatsName(name)) != stats.mechanics.end();
        });
        if (!hasAll) continue;
        return Found{std::move(level), std::move(stats), generatorSeed, tries};
    }
    return std::nullopt;
}

} // namespace Sortwell::Levels
