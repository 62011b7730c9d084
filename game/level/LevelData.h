#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "game/level/LevelTypes.h"

namespace Sortwell {

// The authored description of the levels. Read-only once loaded; the board is built from it.
// Every list is ordered and its order matters: element 0 of a belt's cups leaves first,
// element 0 of a line's trays is the front tray, tray lines stand left to right in list order.

struct CupData {
    TypeColor color = TypeColor::Red;
    bool hide = false;  // shows its covered look until it reaches the front of its belt

    bool operator==(const CupData&) const = default;
};

struct ConveyorBeltData {
    std::vector<CupData> cups;
    TypeConveyorBelt type = TypeConveyorBelt::ConveyorBelt1;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees (x, y, z)
    glm::vec3 size{0.0f};      // kept with the belt; nothing on the board reads it

    bool operator==(const ConveyorBeltData&) const = default;
};

struct TrayData {
    TypeTray trayType = TypeTray::Slot3;
    TypeColor color = TypeColor::Red;
    bool hide = false;

    bool operator==(const TrayData&) const = default;
};

struct TrayLineData {
    std::vector<TrayData> trays;

    bool operator==(const TrayLineData&) const = default;
};

struct LevelData {
    std::vector<TrayLineData> trayLines;
    std::vector<ConveyorBeltData> conveyorBelts;

    bool operator==(const LevelData&) const = default;
};

// A level's position in `levels` (from 0) is its level index.
struct LevelsDatabase {
    std::vector<LevelData> levels;

    bool operator==(const LevelsDatabase&) const = default;
};

} // namespace Sortwell
