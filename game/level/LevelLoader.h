#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/level/LevelData.h"

namespace Sortwell {

struct LoadResult {
    bool ok = false;
    LevelsDatabase database;  // empty unless ok
    std::string error;        // one line naming the source, the field path and the fault; empty if ok
};

// One malformed field: where (`levels[2].conveyorBelts[0].cups[0].color`) and what is wrong.
struct FieldError {
    std::string path;
    std::string problem;
};

// Everything wrong with the way a file is written, for tools that report it all at once.
struct LoadReport {
    std::string fileError;                        // the text is not a readable level list at all; one line, as LoadResult's
    LevelsDatabase database;                      // every level; one with malformed fields is left empty
    std::vector<std::vector<FieldError>> fields;  // per level, every malformed field in file order
};

// Reads the level database from its JSON text:
//
//   { "levels": [ { "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red", "hide": false } ] } ],
//                   "conveyorBelts": [ { "type": "ConveyorBelt1", "position": [0, 0, 0],
//                                        "rotation": [0, 0, 0], "size": [1, 1, 1],
//                                        "cups": [ { "color": "Red", "hide": false } ] } ] } ] }
//
// Kinds and colours are given by name. `hide`, `rotation` and `size` may be left out (false, zero);
// everything else is required. The reading is strict because the files are written by hand: an
// unknown or repeated key, a wrong type or a wrong vector length refuses the whole database with a
// message such as `levels.json: levels[3].conveyorBelts[1].cups[0].color: "Teal" is not a colour`.
// Nothing throws; the caller logs the error and carries on without levels.
//
// The file is outside input, so its size, its nesting and its numbers are held to limits
// before anything is built from it: past MaxFileBytes it is not read, nesting deeper than
// MaxNesting is refused before parsing, a number too large for a double or a float names its
// field (and, for the former, its line and column), and a value echoed in a message is cut to
// MaxEcho characters.
class LevelLoader {
public:
    static constexpr std::size_t MaxFileBytes = 8 * 1024 * 1024;
    static constexpr std::size_t MaxNesting = 64;
    static constexpr std::size_t MaxEcho = 40;

    // The file's path as given names it in messages.
    static LoadResult LoadFromFile(const std::filesystem::path& path);
    static LoadResult LoadFromString(std::string_view text, std::string_view displayName);

    // The same reading, but it goes on past a malformed field: each level, and within a level
    // each tray, belt field and cup, is read on its own, so one slip does not hide the next.
    // The game never loads this way; a file with any fault is refused whole.
    static LoadReport ReportFromFile(const std::filesystem::path& path);
    static LoadReport ReportFromString(std::string_view text, std::string_view displayName);

    // The inverse of LoadFromString: every key written, lists in order, two-space indent.
    static std::string WriteToString(const LevelsDatabase& database);
};

} // namespace Sortwell
