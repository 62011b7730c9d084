#pragma once
#include <string>

#include "game/level/LevelData.h"

namespace Sortwell {

class SortwellGameManager;

// The rules the board of a running level keeps on every frame, for tests, soak runs and
// fuzzing to check as often as they like:
// - every cup of the level is in exactly one place: a belt's row, a tray's places or a waiting
//   slot's places, or on its way (still on its belt, marked as on its way) to the one tray or
//   slot that already counts it;
// - per colour, the board holds as many cups as the level has;
// - no two cups share a place, and no tray, slot or belt holds more cups than it has places.
// Returns an empty string while every rule holds, otherwise a description of the first one
// broken. `level` is the record the board was built from. A board that has been cleared (no
// belts and no tray lines) has nothing left to check.
std::string BoardInvariant(const SortwellGameManager& manager, const LevelData& level);

} // namespace Sortwell
