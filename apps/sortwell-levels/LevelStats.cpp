/*
 * Measures a level for the designer: it counts the pieces, solves the starting board, analyses how
 * play can go, and derives from these which mechanics the level uses. Of does this for one level;
 * OfDatabase runs it over all levels in file order and adds which mechanics each one brings in
 * first. Table turns the results into a Markdown table. The mechanic names are plain strings,
 * matched by exact spelling.
 */
#include "LevelStats.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "BeltCovers.h"
#include "content/BoardGeometry.h"
#include "game/autoplay/Solver.h"

namespace Sortwell::Levels {

namespace {

// Caps both solver runs in Of: the one for the plan and the one without waiting slots.
constexpr std::size_t PlanSearchLimit = 2000000;

bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Prints the share itself with two decimals, not multiplied by 100: 0.256 becomes 0.26.
std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", share);
    return text;
}

} // namespace

// These names repeat the strings passed to use in Of, in the same order. Nothing ties the two
// lists together, so a renamed or added mechanic must be changed in both.
const std::vector<std::string>& LevelStats::Mechanics() {
    static const std::vector<std::string> names{"press",        "tray queue",  "tray lines",   "belts",
                                                "parking",      "big trays",   "long belt",    "covers",
                                                "hidden cups",  "hidden trays", "bent belts",  "deep covers"};
    return names;
}

BoardModel LevelStats::StartBoard(const LevelData& level) {
    // The round brackets matter: they make WaitingSlotCount entries, each holding
    // PlacesPerWaitingSlot. Braces would make a list of just those two numbers.
    const std::vector<int> slots(BoardGeometry::WaitingSlotCount, BoardGeometry::PlacesPerWaitingSlot);
    return BoardModel::FromLevel(level, BeltCovers::Of(level).coveredBy, slots);
}

LevelStats LevelStats::Of(const LevelData& level, std::size_t boardLimit) {
    LevelStats stats;
    // Trays and cups share this set, so a colour found on both counts once.
    std::set<TypeColor> colours;
    bool hasQueue = false;
    bool hasBigTray = false;
    for (const TrayLineData& line : level.trayLines) {
        ++stats.trayLines;
        hasQueue = hasQueue || line.trays.size() >= 2;
        for (const TrayData& tray : line.trays) {
            ++stats.trays;
            if (tray.hide) ++stats.hiddenTrays;
            hasBigTray = hasBigTray || TrayPlaces(tray.trayType) >= 6;
            colours.insert(tray.color);
        }
    }
    for (const ConveyorBeltData& belt : level.conveyorBelts) {
        const auto kind = static_cast<std::size_t>(belt.type);
        // A belt type outside the array is left out of the counts by kind, though its cups are
        // still counted below.
        if (kind < stats.beltsByKind.size()) ++stats.beltsByKind[kind];
        for (const CupData& cup : belt.cups) {
            ++stats.cups;
            if (cup.hide) ++stats.hiddenCups;
            colours.insert(cup.color);
        }
    }
    stats.colours = static_cast<int>(colours.size());
    const BeltCovers covers = BeltCovers::Of(level);
    for (const std::vector<int>& over : covers.coveredBy)
        if (!over.empty()) ++stats.coveredBelts;
    stats.coverDepth = covers.Depth();
    stats.coveredBy = covers.coveredBy;

    const BoardModel start = StartBoard(level);
    const Solver::Result solved = Solver::Solve(start, PlanSearchLimit);
    stats.IsWinnable = solved.IsSolved;
    stats.plan = solved.presses;
    // The peak belongs to this one plan, replayed from the same start; another winning plan may
    // park fewer cups.
    stats.peakSlotCups = LevelAnalysis::PeakSlotCups(start, solved.presses);
    stats.play = LevelAnalysis::Analyse(start, 1, boardLimit);

    // Parking is needed when no line of presses wins without the waiting slots.
    bool needsParking = false;
    // A plan that parks nothing already proves the slots are not needed, so the second search is
    // skipped. With a peak of 3, say, the level is solved again on a copy with no slots, and
    // parking counts as needed only if that search finds no win.
    if (solved.IsSolved && stats.peakSlotCups > 0) {
        BoardModel withoutSlots = start;
        withoutSlots.slots.clear();
        const Solver::Result direct = Solver::Solve(withoutSlots, PlanSearchLimit);
        needsParking = !direct.IsSolved;
    }

    const auto use = [&stats](bool isUsed, const char* name) {
        if (isUsed) stats.mechanics.emplace_back(name);
    };
    // The order of these calls is the order in which names appear in mechanics, and so in
    // introduces and the table.
    use(stats.cups > 0, "press");
    use(hasQueue, "tray queue");
    use(stats.trayLines >= 2, "tray lines");
    use(level.conveyorBelts.size() >= 2, "belts");
    use(needsParking, "parking");
    use(hasBigTray, "big trays");
    use(stats.beltsByKind[static_cast<std::size_t>(TypeConveyorBelt::ConveyorBelt2)] > 0, "long belt");
    use(stats.coveredBelts > 0, "covers");
    use(stats.hiddenCups > 0, "hidden cups");
    use(stats.hiddenTrays > 0, "hidden trays");
    // The two bent kinds are added together, so one belt of either is enough.
    use(stats.beltsByKind[static_cast<std::size_t>(TypeConveyorBelt::ConveyorBelt3)] +
                stats.beltsByKind[static_cast<std::size_t>(TypeConveyorBelt::ConveyorBelt4)] >
            0,
        "bent belts");
    use(stats.coverDepth >= 2, "deep covers");
    return stats;
}

// A mechanic is credited to the first level that uses it. If level 0 uses press and level 1 uses
// press and belts, level 1 introduces only belts. Reordering the levels therefore changes
// introduces, while the other figures stay the same.
std::vector<LevelStats> LevelStats::OfDatabase(const LevelsDatabase& database) {
    std::vector<LevelStats> all;
    std::vector<std::string> seen;
    for (const LevelData& level : database.levels) {
        LevelStats stats = Of(level);
        for (const std::string& name : stats.mechanics) {
            if (Has(seen, name)) continue;
            stats.introduces.push_back(name);
            seen.push_back(name);
        }
        all.push_back(std::move(stats));
    }
    return all;
}

// Numbers the rows in sequence: three levels with firstIndex 10 are shown as 10, 11 and 12.
std::string LevelStats::Table(const std::vector<LevelStats>& levels, std::size_t firstIndex) {
    std::vector<std::size_t> indexes(levels.size());
    for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = firstIndex + i;
    return Table(levels, indexes);
}

std::string LevelStats::Table(const std::vector<LevelStats>& levels, const std::vector<std::size_t>& indexes) {
    std::string text =
        "| level | belts S/L/Lb/U | cups | colours | lines | trays | hidden cups/trays | covered | depth | presses | "
        "win any | win placing | lost boards | peak slots | partial | introduces |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    // snprintf cuts a longer row off rather than overrun this buffer. All twelve mechanic names
    // joined by commas take 127 characters, which leaves ample room for the numbers.
    char row[512];
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelStats& s = levels[i];
        std::string introduces;
        for (const std::string& name : s.introduces) introduces += (introduces.empty() ? "" : ", ") + name;
        // The arguments must follow the sixteen header columns in order. A ~ after a win rate
        // marks an analysis that was not exact, and a row without a winning plan shows NOT
        // WINNABLE in place of its new mechanics. The strings from Percent live until the call
        // ends, so their c_str pointers stay valid.
        std::snprintf(row, sizeof row, "| %zu | %d/%d/%d/%d | %d | %d | %d | %d | %d/%d | %d | %d | %d | %s%s | %s%s | %s | %d | %s | %s |\n",
                      i < indexes.size() ? indexes[i] : i, s.beltsByKind[0], s.beltsByKind[1], s.beltsByKind[2], s.beltsByKind[3], s.cups, s.colours,
                      s.trayLines, s.trays, s.hiddenCups, s.hiddenTrays, s.coveredBelts, s.coverDepth,
                      s.play.minimumPresses, Percent(s.play.winRateAnyPress).c_str(), s.play.IsExact ? "" : "~",
                      Percent(s.play.winRatePlacingPress).c_str(), s.play.IsExact ? "" : "~",
                      Percent(s.play.lostBoardShare).c_str(), s.peakSlotCups, Percent(s.play.partialPressShare).c_str(),
                      s.IsWinnable ? introduces.c_str() : "NOT WINNABLE");
        text += row;
    }
    return text;
}

} // namespace Sortwell::Levels
