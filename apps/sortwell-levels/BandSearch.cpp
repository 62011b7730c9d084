#include "BandSearch.h"

#include <algorithm>
#include <array>

#include "DesignCheck.h"
#include "content/ShippedLevels.h"
#include "game/autoplay/LevelGenerator.h"

namespace Sortwell::Levels {

namespace {

// Enough for most generated levels to be judged exactly, few enough that a try stays quick.
constexpr std::size_t SearchBoardLimit = 100000;
// A partly placed press plays out by timing, not by the player's choice; keep them rare.
constexpr double MaxPartialShare = 0.08;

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
LevelGenerator::Options OptionsFor(const BandSearch::Goal& goal, int attempt) {
    const BandSearch::Band& band = goal.band;
    const std::vector<std::string>& mechanics = goal.mechanics;
    LevelGenerator::Options options;
    const bool isHard = band.high <= 0.65;
    const int spread = attempt % 6;
    options.maxColours = goal.minColours + spread % (goal.maxColours - goal.minColours + 1);
    // Room for the cups asked for: a belt holds eight to twelve.
    const int fewestBelts = std::max(1, (goal.minCups + 11) / 12);
    const int mostBelts = std::clamp((goal.maxCups + 5) / 6, fewestBelts, 6);
    options.minBelts = std::max(fewestBelts, Wants(mechanics, "covers") || Wants(mechanics, "deep-covers") ? 2 : 1);
    options.maxBelts = std::clamp(options.minBelts + spread % 3 + (isHard ? 1 : 0), options.minBelts, mostBelts);
    options.maxTrayLines = 3;
    // Big levels need many trays: the lines are drawn one to three, so let each hold six.
    options.maxTraysPerLine = goal.minCups > 20 ? 6 : 2 + spread % 3;
    const bool wantsCovers = Wants(mechanics, "covers") || Wants(mechanics, "deep-covers");
    options.upperLayerChance = wantsCovers ? (Wants(mechanics, "deep-covers") ? 0.9f : 0.6f) : 0.0f;
    options.hideChance = Wants(mechanics, "hidden-cups") || Wants(mechanics, "hidden-trays") ? 0.2f : 0.0f;
    return options;
}

// Hidden looks change nothing of how a level plays, so the ones not asked for are taken off.
void KeepOnlyAskedHides(LevelData& level, const std::vector<std::string>& mechanics) {
    if (!Wants(mechanics, "hidden-cups"))
        for (ConveyorBeltData& belt : level.conveyorBelts)
            for (CupData& cup : belt.cups) cup.hide = false;
    if (!Wants(mechanics, "hidden-trays"))
        for (TrayLineData& line : level.trayLines)
            for (TrayData& tray : line.trays) tray.hide = false;
}

// The mechanics that change how a level plays are exactly the ones asked for; the shapes of
// belts and trays only have to appear when asked for, or stay away when asked with "no-".
const std::vector<std::string>& PlayMechanics() {
    static const std::vector<std::string> names{"parking", "covers", "hidden-cups", "hidden-trays", "deep-covers"};
    return names;
}

bool PlayFits(const std::vector<std::string>& used, const std::vector<std::string>& asked) {
    for (const std::string& name : PlayMechanics()) {
        const bool isUsed = std::find(used.begin(), used.end(), StatsName(name)) != used.end();
        if (isUsed != Wants(asked, name)) return false;
    }
    return true;
}

// What can be seen without playing: belt and tray kinds. A quick no before the search.
bool ShapeFits(const LevelData& level, const std::vector<std::string>& mechanics) {
    bool hasLong = false;
    bool hasBent = false;
    bool hasBig = false;
    for (const ConveyorBeltData& belt : level.conveyorBelts) {
        hasLong = hasLong || belt.type == TypeConveyorBelt::ConveyorBelt2;
        hasBent = hasBent || belt.type == TypeConveyorBelt::ConveyorBelt3 || belt.type == TypeConveyorBelt::ConveyorBelt4;
    }
    for (const TrayLineData& line : level.trayLines)
        for (const TrayData& tray : line.trays) hasBig = hasBig || TrayPlaces(tray.trayType) >= 6;
    const auto fits = [&mechanics](bool has, const std::string& name) {
        if (Wants(mechanics, name)) return has;
        if (Wants(mechanics, "no-" + name)) return !has;
        return true;
    };
    return fits(hasLong, "long-belt") && fits(hasBent, "bent-belts") && fits(hasBig, "big-trays");
}

// The generator draws few colours; a tray of a colour that has several, with as many of that
// colour's cups, last on the belts first, takes a colour not yet used. Every colour still
// balances its trays.
void SpreadColours(LevelData& level, int colours) {
    std::array<int, ColorCount> trays{};
    for (const TrayLineData& line : level.trayLines)
        for (const TrayData& tray : line.trays) ++trays[static_cast<std::size_t>(tray.color)];
    const auto used = [&trays] { return static_cast<int>(std::count_if(trays.begin(), trays.end(), [](int n) { return n > 0; })); };
    while (used() < colours) {
        const auto most = std::max_element(trays.begin(), trays.end());
        const auto fresh = std::find(trays.begin(), trays.begin() + (ColorCount - 1), 0);
        if (*most < 2 || fresh == trays.begin() + (ColorCount - 1)) return;
        const auto from = static_cast<TypeColor>(most - trays.begin());
        const auto to = static_cast<TypeColor>(fresh - trays.begin());
        TrayData* moved = nullptr;
        for (TrayLineData& line : level.trayLines)
            for (TrayData& tray : line.trays)
                if (tray.color == from) moved = &tray;
        moved->color = to;
        int left = TrayPlaces(moved->trayType);
        for (auto belt = level.conveyorBelts.rbegin(); belt != level.conveyorBelts.rend() && left > 0; ++belt)
            for (auto cup = belt->cups.rbegin(); cup != belt->cups.rend() && left > 0; ++cup)
                if (cup->color == from) {
                    cup->color = to;
                    --left;
                }
        --*most;
        ++*fresh;
    }
}

bool SizeFits(const LevelData& level, const BandSearch::Goal& goal) {
    int cups = 0;
    std::vector<TypeColor> colours;
    for (const ConveyorBeltData& belt : level.conveyorBelts)
        for (const CupData& cup : belt.cups) {
            ++cups;
            if (std::find(colours.begin(), colours.end(), cup.color) == colours.end()) colours.push_back(cup.color);
        }
    const int colourCount = static_cast<int>(colours.size());
    return cups >= goal.minCups && cups <= goal.maxCups && colourCount >= goal.minColours && colourCount <= goal.maxColours;
}

bool IsClean(const LevelData& level, bool withFit) {
    LevelsDatabase one;
    one.levels = {level};
    for (const DesignCheck::Problem& problem : DesignCheck::CheckDatabase(one, withFit)) {
        // A one-level file is short of the game's ten, and level 0's tutorial rule is the campaign's business.
        if (problem.IsNote || problem.where == "levels" || problem.message.find("tutorial") != std::string::npos) continue;
        return false;
    }
    return true;
}

} // namespace

const std::vector<BandSearch::Band>& BandSearch::Bands() {
    static const std::vector<Band> bands{{"tutorial", 1.0, 1.0},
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
    static const std::vector<std::string> names{
        "parking",      "covers",       "deep-covers",  "hidden-cups",  "hidden-trays",    "big-trays",
        "long-belt",    "bent-belts",   "no-big-trays", "no-long-belt", "no-bent-belts"};
    return names;
}

std::string BandSearch::Impossible(const Goal& goal) {
    int smallestTray = TrayPlaces(static_cast<TypeTray>(0));
    for (int kind = 1; kind < TrayKindCount; ++kind) smallestTray = std::min(smallestTray, TrayPlaces(static_cast<TypeTray>(kind)));
    const int fewestCups = goal.minColours * smallestTray;
    if (fewestCups > goal.maxCups)
        return std::to_string(goal.minColours) + " colour" + (goal.minColours == 1 ? "" : "s") + " need at least " +
               std::to_string(fewestCups) + " cups (each fills a tray of " + std::to_string(smallestTray) +
               " or more), but --cups allows at most " + std::to_string(goal.maxCups);
    const BoardLimits limits = ShippedLevels::Limits();
    const int mostPlaces = *std::max_element(limits.capacities.cupPlaces.begin(), limits.capacities.cupPlaces.end());
    const int mostCups = limits.maxBelts * mostPlaces;
    if (goal.minCups > mostCups)
        return "--cups asks for at least " + std::to_string(goal.minCups) + ", but the board holds at most " +
               std::to_string(mostCups) + " (" + std::to_string(limits.maxBelts) + " belts of at most " +
               std::to_string(mostPlaces) + " places)";
    return {};
}

std::optional<BandSearch::Found> BandSearch::Search(std::uint32_t seed, const Goal& goal, int& tries) {
    for (tries = 1; tries <= MaxTries; ++tries) {
        const std::uint64_t generatorSeed = (static_cast<std::uint64_t>(seed) << 20) + static_cast<std::uint64_t>(tries);
        LevelData level = LevelGenerator::Generate(generatorSeed, OptionsFor(goal, tries));
        KeepOnlyAskedHides(level, goal.mechanics);
        SpreadColours(level, goal.minColours);
        if (!SizeFits(level, goal) || !ShapeFits(level, goal.mechanics) || !IsClean(level, false)) continue;
        LevelStats stats = LevelStats::Of(level, SearchBoardLimit);
        if (!stats.IsWinnable || !PlayFits(stats.mechanics, goal.mechanics)) continue;
        const double rate = stats.play.winRatePlacingPress;
        if (rate < goal.band.low || rate > goal.band.high || stats.play.partialPressShare > MaxPartialShare) continue;
        // Last, as it plays the level on three screens.
        if (!IsClean(level, true)) continue;
        return Found{std::move(level), std::move(stats), generatorSeed, tries};
    }
    return std::nullopt;
}

} // namespace Sortwell::Levels
