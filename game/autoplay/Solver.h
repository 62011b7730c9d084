#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "game/autoplay/BoardModel.h"

namespace Sortwell {

// Finds presses that win a board. A depth-first search over board models: the most promising
// press first, boards already found to lose remembered, and a limit on the work so a hopeless
// board costs a bounded time. Only presses whose every cup finds a place are tried, since a
// partly placed send leaves the board to timing the model does not follow.
class Solver {
public:
    static constexpr std::size_t DefaultNodeLimit = 200000;

    struct Result {
        bool IsSolved = false;
        // The search ran out of boards to try: without a solution that proves the board lost.
        bool IsExhausted = false;
        std::vector<int> presses;  // belt indices, in order; empty unless solved
        std::size_t nodes = 0;     // boards expanded
    };

    static Result Solve(const BoardModel& start, std::size_t nodeLimit = DefaultNodeLimit);

    // One press chosen without looking ahead: the best-looking press that places every cup and
    // does not lose at once; failing that any press that sends something. None without a move.
    static std::optional<int> Greedy(const BoardModel& board);

    // How good a press looks by what it does at once: trays closed, cups into trays, belts freed,
    // cups parked in waiting slots (bad). Higher is better.
    static int Score(const BoardModel& before, const BoardModel& after);
};

} // namespace Sortwell
