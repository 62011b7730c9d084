#include "DesignCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "BeltCovers.h"
#include "BoardFit.h"
#include "content/ShippedLevels.h"
#include "game/level/LevelChecks.h"
#include "game/level/LevelLoader.h"

namespace Sortwell::Levels {

namespace {

std::string LevelPath(std::size_t level) { return "levels[" + std::to_string(level) + "]"; }

// The level a problem's place names ("levels[3].conveyorBelts[1]" is 3); -1 for the file.
long LevelOf(const std::string& where) {
    constexpr std::string_view Start = "levels[";
    if (!where.starts_with(Start)) return -1;
    long level = 0;
    for (std::size_t i = Start.size(); i < where.size() && where[i] >= '0' && where[i] <= '9'; ++i)
        level = level * 10 + (where[i] - '0');
    return level;
}

std::string Count(std::size_t n, std::string_view singular) {
    return std::to_string(n) + " " + std::string(singular) + (n == 1 ? "" : "s");
}

// The level indexes where a tutorial step stands, and the belt or tray it points at.
constexpr std::size_t PressStepLevel = 0;
constexpr std::size_t TrayStepLevel = 1;
constexpr std::size_t CoverStepLevel = 10;

void CheckCapacities(const LevelData& level, std::size_t index, const CapacityTable& capacities,
                     std::vector<DesignCheck::Problem>& problems) {
    for (std::size_t i = 0; i < level.trayLines.size(); ++i) {
        const std::size_t trays = level.trayLines[i].trays.size();
        if (trays == 0) {
            problems.push_back({LevelPath(index) + ".trayLines[" + std::to_string(i) + "]", "a tray line with no trays"});
        } else if (static_cast<int>(trays) > capacities.trayPlaces) {
            problems.push_back({LevelPath(index) + ".trayLines[" + std::to_string(i) + "].trays",
                                Count(trays, "tray") + ", more than the " +
                                    Count(static_cast<std::size_t>(capacities.trayPlaces), "place") + " of a tray line"});
        }
    }
    for (std::size_t b = 0; b < level.conveyorBelts.size(); ++b) {
        const ConveyorBeltData& belt = level.conveyorBelts[b];
        const std::string where = LevelPath(index) + ".conveyorBelts[" + std::to_string(b) + "]";
        const auto kind = static_cast<std::size_t>(belt.type);
        const int places = kind < capacities.cupPlaces.size() ? capacities.cupPlaces[kind] : 0;
        if (belt.cups.empty()) {
            problems.push_back({where + ".cups", "an empty belt: it vanishes at the start and covers nothing"});
        } else if (static_cast<int>(belt.cups.size()) > places) {
            problems.push_back({where + ".cups", Count(belt.cups.size(), "cup") + ", more than the " +
                                                     Count(static_cast<std::size_t>(places), "place") + " of a " +
                                                     std::string(ToString(belt.type)) + " belt"});
        }
    }
}

// A belt tilted about x or z: the game builds and plays it, but the cover rule, the solver and
// the tools read every belt as lying flat, so what they say of it may not be what the game does.
void CheckTilts(const LevelData& level, std::size_t index, std::vector<DesignCheck::Problem>& problems) {
    constexpr float LargestTiltDegrees = 0.01f;
    for (std::size_t b = 0; b < level.conveyorBelts.size(); ++b) {
        const glm::vec3 angles = level.conveyorBelts[b].rotation;
        // Turned about z, then x, then y: only the first two lift the belt's up off the board's.
        const float up = std::cos(glm::radians(angles.x)) * std::cos(glm::radians(angles.z));
        const float tilt = glm::degrees(std::acos(std::clamp(up, -1.0f, 1.0f)));
        if (tilt <= LargestTiltDegrees) continue;
        char text[160];
        std::snprintf(text, sizeof text, "rotation [%g, %g, %g] tilts the belt %.1f degrees off the board", angles.x,
                      angles.y, angles.z, tilt);
        problems.push_back({LevelPath(index) + ".conveyorBelts[" + std::to_string(b) + "].rotation",
                            std::string(text) + "; turn belts about y only ([0, r, 0]): covers are worked out for "
                                                "belts lying flat"});
    }
}

void CheckCovers(const LevelData& level, std::size_t index, std::vector<DesignCheck::Problem>& problems) {
    const BeltCovers covers = BeltCovers::Of(level);
    for (std::size_t under = 0; under < covers.coveredBy.size(); ++under) {
        for (std::size_t k = 0; k < covers.coveredBy[under].size(); ++k) {
            const int over = covers.coveredBy[under][k];
            const std::string where = LevelPath(index) + ".conveyorBelts[" + std::to_string(over) + "]";
            const std::vector<int>& back = covers.coveredBy[static_cast<std::size_t>(over)];
            if (std::find(back.begin(), back.end(), static_cast<int>(under)) != back.end()) {
                if (static_cast<int>(under) < over)
                    problems.push_back({where, "and belt " + std::to_string(under) +
                                                   " lie over each other: neither can ever be pressed"});
            } else if (!covers.overCups[under][k]) {
                problems.push_back({where, "lies over belt " + std::to_string(under) +
                                               " only where it has no cups: the cover hides nothing"});
            }
        }
    }
}

// The game refuses a file at its level's first fault; what it names that the checks above did
// not (a belt outside the board's area, more belts or lines than it shows) is added here.
void AddGameRefusal(const LevelData& level, std::size_t index, const BoardLimits& limits,
                    std::vector<DesignCheck::Problem>& problems) {
    LevelsDatabase alone;
    alone.levels = {level};
    const ValidationResult refused = ValidateContent(alone, limits, "@");
    if (refused.ok) return;
    std::string text = refused.error.substr(std::min(refused.error.size(), std::string("@: levels[0]").size()));
    std::string where = LevelPath(index);
    const std::size_t colon = text.find(": ");
    if (colon != std::string::npos) {
        where += text.substr(0, colon);
        text = text.substr(colon + 2);
    }
    for (const DesignCheck::Problem& problem : problems)
        if (problem.where == where) return;  // already named, in the designer's words
    problems.push_back({where, text});
}

template <typename IsReadable>
void CheckTutorialTargets(const LevelsDatabase& database, const IsReadable& isReadable, std::vector<DesignCheck::Problem>& problems) {
    const auto& levels = database.levels;
    if (levels.size() > PressStepLevel && isReadable(PressStepLevel)) {
        const BeltCovers covers = BeltCovers::Of(levels[PressStepLevel]);
        bool hasFreeBelt = false;
        for (std::size_t b = 0; b < covers.coveredBy.size(); ++b)
            hasFreeBelt = hasFreeBelt || (covers.coveredBy[b].empty() && !levels[PressStepLevel].conveyorBelts[b].cups.empty());
        if (!hasFreeBelt)
            problems.push_back({LevelPath(PressStepLevel), "the first tutorial step points at a free belt, and there is none"});
    }
    if (levels.size() > TrayStepLevel && isReadable(TrayStepLevel)) {
        const auto& lines = levels[TrayStepLevel].trayLines;
        const bool hasQueue = std::any_of(lines.begin(), lines.end(), [](const TrayLineData& line) { return line.trays.size() >= 2; });
        if (!hasQueue)
            problems.push_back({LevelPath(TrayStepLevel),
                                "the tutorial step on trays shows the next tray moving up, and no tray line has two"});
    }
    if (levels.size() > CoverStepLevel && isReadable(CoverStepLevel)) {
        const BeltCovers covers = BeltCovers::Of(levels[CoverStepLevel]);
        bool hasCovered = false;
        for (std::size_t b = 0; b < covers.coveredBy.size(); ++b)
            hasCovered = hasCovered || (!covers.coveredBy[b].empty() && !levels[CoverStepLevel].conveyorBelts[b].cups.empty());
        if (!hasCovered)
            problems.push_back({LevelPath(CoverStepLevel), "the tutorial step on covered belts points at one, and there is none"});
    }
}

} // namespace

std::vector<DesignCheck::Problem> DesignCheck::CheckDatabase(const LevelsDatabase& database, bool withFit) {
    return CheckDatabase(database, std::vector<std::vector<FieldError>>(database.levels.size()), withFit);
}

std::vector<DesignCheck::Problem> DesignCheck::CheckDatabase(const LevelsDatabase& database,
                                                             const std::vector<std::vector<FieldError>>& fields, bool withFit) {
    std::vector<Problem> problems;
    const auto isReadable = [&](std::size_t l) { return l >= fields.size() || fields[l].empty(); };
    const std::size_t count = database.levels.size();
    if (count == 0) {
        problems.push_back({"levels", "no levels: the game refuses the file, since it would show a board that never ends"});
        return problems;
    }
    // Too few to keep the first ten aside, so the game cannot cycle through the levels after
    // them: it starts over instead. A single level is a draft tried on its own, where that is
    // the point; for anything longer it is worth knowing.
    if (count > 1 && count <= 10)
        problems.push_back({"levels",
                            Count(count, "level") + ": after levels[" + std::to_string(count - 1) +
                                "] is won the game starts over from levels[0]; with eleven or more it plays levels[0] to "
                                "levels[9] once and then cycles through the rest",
                            true});
    const CapacityTable capacities = ShippedLevels::Capacities();
    const BoardLimits limits = ShippedLevels::Limits();
    // The balance check words its lines with a file name; this keeps the part after it.
    const std::string marker = "@: ";
    const std::vector<std::string> balance = CheckColourBalance(database, "@");
    std::size_t nextBalance = 0;
    for (std::size_t l = 0; l < database.levels.size(); ++l) {
        if (!isReadable(l)) {
            for (const FieldError& field : fields[l]) problems.push_back({field.path, field.problem});
            continue;
        }
        const LevelData& level = database.levels[l];
        if (level.trayLines.empty()) problems.push_back({LevelPath(l) + ".trayLines", "no tray lines: the level is won at once"});
        if (level.conveyorBelts.empty()) problems.push_back({LevelPath(l) + ".conveyorBelts", "no belts"});
        CheckCapacities(level, l, capacities, problems);
        CheckTilts(level, l, problems);
        const std::string levelPrefix = marker + LevelPath(l) + ": ";
        for (; nextBalance < balance.size() && balance[nextBalance].starts_with(levelPrefix); ++nextBalance)
            problems.push_back({LevelPath(l), balance[nextBalance].substr(levelPrefix.size())});
        CheckCovers(level, l, problems);
        AddGameRefusal(level, l, limits, problems);
    }
    // Only a level the game will build is played to see how it fits.
    if (withFit) {
        const auto shared = std::make_shared<const LevelsDatabase>(database);
        for (std::size_t l = 0; l < database.levels.size(); ++l) {
            if (!isReadable(l)) continue;
            LevelsDatabase alone;
            alone.levels = {database.levels[l]};
            if (!ValidateContent(alone, limits, "").ok) continue;
            for (std::string& message : BoardFit::Check(shared, static_cast<int>(l)))
                problems.push_back({LevelPath(l), std::move(message)});
        }
    }
    CheckTutorialTargets(database, isReadable, problems);
    // One level's problems together, levels in file order; what concerns the whole file first.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const Problem& a, const Problem& b) { return LevelOf(a.where) < LevelOf(b.where); });
    return problems;
}

std::vector<DesignCheck::Problem> DesignCheck::CheckFile(const std::filesystem::path& path) {
    const LoadReport report = LevelLoader::ReportFromFile(path);
    if (!report.fileError.empty()) {
        // The loader's line already names the file; keep only what follows it.
        std::string message = report.fileError;
        const std::string prefix = path.string() + ": ";
        if (message.starts_with(prefix)) message = message.substr(prefix.size());
        return {{"", message}};
    }
    return CheckDatabase(report.database, report.fields);
}

bool DesignCheck::HasFault(const std::vector<Problem>& problems) {
    return std::any_of(problems.begin(), problems.end(), [](const Problem& problem) { return !problem.IsNote; });
}

std::string DesignCheck::Format(const std::string& displayName, const Problem& problem) {
    const std::string start = displayName + (problem.IsNote ? ": note: " : ": ");
    if (problem.where.empty()) return start + problem.message;
    return start + problem.where + ": " + problem.message;
}

} // namespace Sortwell::Levels
