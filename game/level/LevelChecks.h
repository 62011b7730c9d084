#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/level/LevelData.h"

namespace Sortwell {

// What the board's templates can hold: belts and tray lines place their items by index on the
// template's markers, so content beyond them has nowhere to go.
struct CapacityTable {
    std::array<int, ConveyorBeltKindCount> cupPlaces{};  // per TypeConveyorBelt
    int trayPlaces = 0;                                   // per tray line (all lines share one template)
};

struct ValidationResult {
    bool ok = true;
    std::string error;  // the first fault, worded like the loader's messages; empty if ok
};

// Refuses the first belt with more cups than its kind has places, or line with more trays than a
// line has places, e.g. `levels.json: levels[3].conveyorBelts[1].cups: 9 cups, more than the 8
// places of a ConveyorBelt2 belt`.
ValidationResult ValidateCapacities(const LevelsDatabase& database, const CapacityTable& capacities,
                                    std::string_view displayName);

// An axis-aligned box, world units.
struct BoardBox {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// What the board's layout can show, for the refusals at load: the templates' capacities, how
// many belts and tray lines fit, each belt kind's footprint and arrow (in the belt's own
// coordinates) and the world box every belt must stay inside.
struct BoardLimits {
    CapacityTable capacities;
    int maxTrayLines = 0;
    int maxBelts = 0;
    std::array<std::vector<BoardBox>, ConveyorBeltKindCount> beltShapes;
    BoardBox beltArea;
};

// Refuses a file without levels, and the first level the game could not play to an end or
// could not show: more than a template holds (ValidateCapacities), more tray lines or belts than the board shows, a belt
// without cups (it would never leave), a belt whose body or arrow reaches outside the belt
// area, or a colour whose cups differ from the places of its trays (the level could be
// neither won nor lost). Worded like the loader's messages: file, level, what.
ValidationResult ValidateContent(const LevelsDatabase& database, const BoardLimits& limits, std::string_view displayName);

// A level can only be won when every tray fills, which the game never checks: this finds, per
// level and colour, where the cups do not match the places of that colour's trays. One line per
// mismatch, levels in order and colours in enumeration order; empty when every level balances.
// Meant for authoring tools and content tests, not for loading.
std::vector<std::string> CheckColourBalance(const LevelsDatabase& database, std::string_view displayName);

} // namespace Sortwell
