#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/autoplay/BoardModel.h"
#include "game/design/LevelAnalysis.h"
#include "game/level/LevelData.h"

namespace Sortwell::Levels {

// What a designer reads off a level: its pieces, what it brings that no earlier level had, and
// how it plays (LevelAnalysis).
struct LevelStats {
    std::array<int, ConveyorBeltKindCount> beltsByKind{};
    int cups = 0;
    int colours = 0;
    int trayLines = 0;
    int trays = 0;
    int hiddenCups = 0;
    int hiddenTrays = 0;
    int coveredBelts = 0;
    std::vector<std::vector<int>> coveredBy;  // per belt, the belts lying over it (from the geometry)
    int coverDepth = 0;
    std::vector<std::string> mechanics;   // everything the level uses, see Mechanics()
    std::vector<std::string> introduces;  // the mechanics no earlier level of the file used
    bool IsWinnable = false;
    std::vector<int> plan;                // a winning line of presses, when there is one
    int peakSlotCups = 0;                 // along that line
    LevelAnalysis::Report play;

    // The names of the mechanics, in the order a campaign would bring them.
    static const std::vector<std::string>& Mechanics();

    // The board the level starts with: covers from the geometry, the scene's waiting slots.
    static BoardModel StartBoard(const LevelData& level);
    static LevelStats Of(const LevelData& level, std::size_t boardLimit = LevelAnalysis::DefaultBoardLimit);
    // Every level of a file, with what each introduces.
    static std::vector<LevelStats> OfDatabase(const LevelsDatabase& database);

    // The table of a whole file, one row per level, and a summary under it.
    static std::string Table(const std::vector<LevelStats>& levels, std::size_t firstIndex = 0);
    // The same, each row under the level index given for it (levels left out of a file).
    static std::string Table(const std::vector<LevelStats>& levels, const std::vector<std::size_t>& indexes);
};

} // namespace Sortwell::Levels
