#pragma once
#include <filesystem>
#include <string_view>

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
    // What the board can show: the capacities, at most three tray lines, the belt area of
    // BoardLayout.md and each belt kind's footprint and arrow.
    static BoardLimits Limits();
    // Reads a level file and refuses, with the loader's kind of message, content that the
    // board cannot hold or show, or that could be neither won nor lost (ValidateContent).
    static LoadResult Load(const std::filesystem::path& path);
    // The same for a level file's text (the browser fetches it); displayName names it in messages.
    static LoadResult LoadFromString(std::string_view text, std::string_view displayName);

private:
    static LoadResult Validated(LoadResult loaded, std::string_view displayName);
};

} // namespace Sortwell
