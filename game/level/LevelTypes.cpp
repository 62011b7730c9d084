/*
 * Translates the board's enumerations to and from their level-file spelling, and gives the places
 * of each tray kind. An enum value is the index into its name table, so the same table serves both
 * directions: NameOf indexes it, Parse searches it and casts the position back.
 */
#include "game/level/LevelTypes.h"

#include <array>

namespace Sortwell {

namespace {

// Order must follow TypeColor. A missing entry still compiles and leaves an empty name at the end,
// which Parse would then match.
constexpr std::array<std::string_view, ColorCount> ColorNames = {
    "Red", "Green", "Blue", "Pink", "Purple", "Orange", "Yellow", "none"};
constexpr std::array<std::string_view, TrayKindCount> TrayNames = {"Slot3", "Slot4", "Slot6", "Slot8"};
constexpr std::array<std::string_view, ConveyorBeltKindCount> BeltNames = {
    "ConveyorBelt1", "ConveyorBelt2", "ConveyorBelt3", "ConveyorBelt4"};
// Parallel to TrayNames: Slot6 has value 2, and entry 2 is 6.
constexpr std::array<int, TrayKindCount> PlacesPerTray = {3, 4, 6, 8};

template <typename Enum, std::size_t N>
std::string_view NameOf(Enum value, const std::array<std::string_view, N>& names) {
    const auto index = static_cast<std::int32_t>(value);
    // An enum with a fixed underlying type can hold any int32, so a cast value may lie outside the
    // table.
    if (index < 0 || static_cast<std::size_t>(index) >= N) return "?";
    return names[static_cast<std::size_t>(index)];
}

template <typename Enum, std::size_t N>
bool Parse(std::string_view name, const std::array<std::string_view, N>& names, Enum& out) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            // Valid only while the enumerators run from 0 without gaps.
            out = static_cast<Enum>(i);
            return true;
        }
    }
    return false;
}

} // namespace

std::string_view ToString(TypeColor color) { return NameOf(color, ColorNames); }
std::string_view ToString(TypeTray trayType) { return NameOf(trayType, TrayNames); }
std::string_view ToString(TypeConveyorBelt beltType) { return NameOf(beltType, BeltNames); }

bool TryParseTypeColor(std::string_view name, TypeColor& out) { return Parse(name, ColorNames, out); }
bool TryParseTypeTray(std::string_view name, TypeTray& out) { return Parse(name, TrayNames, out); }
bool TryParseTypeConveyorBelt(std::string_view name, TypeConveyorBelt& out) {
    return Parse(name, BeltNames, out);
}

int TrayPlaces(TypeTray trayType) {
    const auto index = static_cast<std::int32_t>(trayType);
    if (index < 0 || index >= TrayKindCount) return 0;
    return PlacesPerTray[static_cast<std::size_t>(index)];
}

} // namespace Sortwell
