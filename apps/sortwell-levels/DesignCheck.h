#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "game/level/LevelData.h"
#include "game/level/LevelLoader.h"

namespace Sortwell::Levels {

// Everything wrong with a level file, as a designer needs to hear it: what the game refuses at
// load, and what it would load but play badly or not at all (colours that do not balance, an
// empty belt, a cover over empty track, a tutorial step with nothing to point at).
class DesignCheck {
public:
    struct Problem {
        std::string where;    // "levels[3].conveyorBelts[1]"; empty for the file as a whole
        std::string message;  // what is wrong, in a few words
        bool IsNote = false;  // what the game will do that a designer should know; not a fault
    };

    // The file's problems, levels in order; empty when the file is clean. displayName starts
    // every line of Format.
    static std::vector<Problem> CheckFile(const std::filesystem::path& path);
    // withFit: also play each level in the game scene at each screen shape (BoardFit), which
    // takes a moment per level.
    static std::vector<Problem> CheckDatabase(const LevelsDatabase& database, bool withFit = true);
    // As CheckDatabase, where `fields` holds, per level, the malformed fields the loader found:
    // such a level is reported by them alone, since what the rest of it means is unknown.
    static std::vector<Problem> CheckDatabase(const LevelsDatabase& database, const std::vector<std::vector<FieldError>>& fields,
                                              bool withFit = true);
    // True when any problem is a fault rather than a note.
    static bool HasFault(const std::vector<Problem>& problems);

    // "FILE: levels[i]...: message"; a note reads "FILE: note: levels: message"
    static std::string Format(const std::string& displayName, const Problem& problem);
};

} // namespace Sortwell::Levels
