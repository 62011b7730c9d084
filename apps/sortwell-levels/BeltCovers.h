#pragma once
#include <vector>

#include "game/level/LevelData.h"

namespace Sortwell::Levels {

// Which belt lies over which, worked out from the belt templates placed where a level puts them,
// with the same boxes the board's cover triggers use: belt A lies over belt B when a piece of A's
// body reaches into B's cover volume.
struct BeltCovers {
    // coveredBy[b]: the belts over belt b, in belt order.
    std::vector<std::vector<int>> coveredBy;
    // overCups[b][k]: whether the k-th belt of coveredBy[b] reaches over a cup place of b that
    // holds a cup at the start (a cover over empty track hides nothing and frees nothing).
    std::vector<std::vector<bool>> overCups;

    static BeltCovers Of(const LevelData& level);
    // The longest chain of belts each lying over the next: 1 for one cover, 0 without covers.
    int Depth() const;
    // Belts that lie over some other belt.
    int CoveringBelts() const;
};

} // namespace Sortwell::Levels
