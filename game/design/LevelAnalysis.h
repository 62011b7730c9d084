#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/autoplay/BoardModel.h"

namespace Sortwell {

// How a level plays, measured on the board model: how often random presses win, how many of
// the boards a player can reach are already beyond saving, and how much of the play depends on
// timing. Exact over every reachable board while there are few enough of them; beyond that, a
// seeded sample of random games.
class LevelAnalysis {
public:
    static constexpr std::size_t DefaultBoardLimit = 400000;
    static constexpr int SampleGames = 4000;

    struct Report {
        // Each press sends one same-coloured run off the front of a belt, so no line of presses is
        // shorter than the number of runs on the belts.
        int minimumPresses = 0;
        // Random play that presses any belt whose arrow would send something.
        double winRateAnyPress = 0.0;
        // Random play that only presses a belt whose send places at least one cup (and, when no
        // such press is left, loses).
        double winRatePlacingPress = 0.0;
        bool IsExact = false;              // false: the rates and shares come from SampleGames games
        std::size_t reachableBoards = 0;   // boards still in play that some press order reaches
        double lostBoardShare = 0.0;       // of those, the share from which no press order wins
        double partialPressShare = 0.0;    // of the presses random placing play makes, those only partly placed
    };

    static Report Analyse(const BoardModel& start, std::uint32_t seed = 1,
                          std::size_t boardLimit = DefaultBoardLimit);

    // The same-coloured runs on the belts of a board.
    static int SameColourRuns(const BoardModel& board);
    // The most cups waiting in the slots at once along a line of presses.
    static int PeakSlotCups(const BoardModel& start, const std::vector<int>& presses);
};

} // namespace Sortwell
