#pragma once
#include <cstdint>
#include <string_view>

namespace Sortwell {

// The vocabulary of the board. Each value doubles as an index into the game manager's tables
// (materials, cup templates, tray templates, belt templates), so the numbers are fixed.

enum class TypeColor : std::int32_t {
    Red = 0,
    Green = 1,
    Blue = 2,
    Pink = 3,
    Purple = 4,
    Orange = 5,
    Yellow = 6,
    none = 7,
};

enum class TypeTray : std::int32_t {
    Slot3 = 0,
    Slot4 = 1,
    Slot6 = 2,
    Slot8 = 3,
};

enum class TypeConveyorBelt : std::int32_t {
    ConveyorBelt1 = 0,
    ConveyorBelt2 = 1,
    ConveyorBelt3 = 2,
    ConveyorBelt4 = 3,
};

inline constexpr int ColorCount = 8;
inline constexpr int TrayKindCount = 4;
inline constexpr int ConveyorBeltKindCount = 4;

// Names as the level files spell them. A value outside the enumeration gives "?".
std::string_view ToString(TypeColor color);
std::string_view ToString(TypeTray trayType);
std::string_view ToString(TypeConveyorBelt beltType);

// Exact, case-sensitive matches of the names above; `out` is left alone on failure.
bool TryParseTypeColor(std::string_view name, TypeColor& out);
bool TryParseTypeTray(std::string_view name, TypeTray& out);
bool TryParseTypeConveyorBelt(std::string_view name, TypeConveyorBelt& out);

// Places of a tray of this kind: the kinds are named for 3, 4, 6 and 8. 0 outside the enumeration.
int TrayPlaces(TypeTray trayType);

} // namespace Sortwell
