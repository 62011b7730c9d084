#pragma once
#include <filesystem>

#include "game/level/LevelChecks.h"
#include "game/level/LevelLoader.h"

namespace Sortwell {

// Where the levels that ship with the game are kept, and how any level file is read for this
// game's templates.
class ShippedLevels {
public:
    static std::filesystem::path DefaultPath();
    // What the content's belt and tray-line templates can hold.
    static CapacityTable Capacities();
    // Reads a level file and refuses, with the loader's kind of message, content that the
    // templates cannot hold (more cups than a belt's places, more trays than a line's places):
    // the board places them by index, so they would have nowhere to go.
    static LoadResult Load(const std::filesystem::path& path);
};

} // namespace Sortwell
