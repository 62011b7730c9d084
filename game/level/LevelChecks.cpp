/*
 * Checks loaded levels against what the board can show and what can be won, and words each fault
 * with its file and place in the data. ValidateContent runs ValidateCapacities over the whole file
 * first, then goes level by level through counts, belts, colour balance and trays, stopping at the
 * first fault. CheckColourBalance shares BalanceOf with it but gathers every mismatch instead of
 * stopping. Nothing here changes the levels or keeps state between calls.
 */
#include "game/level/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"

namespace Sortwell {

namespace {

std::string LevelPath(std::size_t level) { return "levels[" + std::to_string(level) + "]"; }

// Adds a plain "s" for every count but 1, zero included ("0 cups"), so pass only nouns with a
// regular plural.
std::string Count(int n, std::string_view singular) {
    return std::to_string(n) + " " + std::string(singular) + (n == 1 ? "" : "s");
}

std::string Number(float value) {
    // A NaN's sign bit is whatever arithmetic left there, and printf shows it as "-nan" on some
    // builds: one spelling keeps the message the same everywhere.
    if (std::isnan(value)) return "nan";
    char text[32];
    // Six significant digits hide float noise, so 4.6f prints as "4.6"; the longest such text fits
    // easily in the buffer.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string DescribeArea(const BoardBox& area) {
    return "x " + Number(area.min.x) + ".." + Number(area.max.x) + ", y " + Number(area.min.y) + ".." +
           Number(area.max.y) + ", z " + Number(area.min.z) + ".." + Number(area.max.z);
}

bool IsInside(float value, float low, float high) { return value >= low && value <= high; }  // false for NaN

// Where the first corner of the belt's shape that lies outside the area is, or nothing.
std::string BeltOutside(const ConveyorBeltData& belt, const std::vector<BoardBox>& shape, const BoardBox& area) {
    const glm::quat rotation = Engine::EulerToQuat(belt.rotation);
    // Turning a corner by a quaternion leaves small rounding errors; without this slack a belt
    // standing exactly on the area's edge could be refused.
    constexpr float Tolerance = 1e-3f;
    for (size_t part = 0; part < shape.size(); ++part) {
        const BoardBox& box = shape[part];
        // Bits 1, 2 and 4 of the corner number choose max over min on x, y and z: corner 5 is max
        // x, min y, max z. Testing corners is enough, because a turned box lies within the area
        // whenever all eight of its corners do.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                  corner & 4 ? box.max.z : box.min.z};
            // Rotate first, then move: the shape is given around the belt's own origin, the front
            // cup place.
            const glm::vec3 world = belt.position + rotation * local;
            // Picks the first failing axis in the order x, y, z. A NaN coordinate fails IsInside,
            // so it is reported too. With BeltFootprint's numbers, an unturned Long belt at z = -6
            // has its body end at -6 + 7 = 1, beyond the area's -0.5, and is named for z.
            const char* axis = !IsInside(world.x, area.min.x - Tolerance, area.max.x + Tolerance)   ? "x"
                               : !IsInside(world.y, area.min.y - Tolerance, area.max.y + Tolerance) ? "y"
                               : !IsInside(world.z, area.min.z - Tolerance, area.max.z + Tolerance) ? "z"
                                                                                                    : nullptr;
            if (!axis) continue;
            const float value = axis[0] == 'x' ? world.x : axis[0] == 'y' ? world.y : world.z;
            // Relies on the arrow being the last box of the shape, as BeltFootprint::Boxes puts
            // it.
            const std::string what = part + 1 == shape.size() ? "its arrow" : "its body";
            return what + " reaches " + axis + " = " + Number(value) + ", outside the belt area (" + DescribeArea(area) + ")";
        }
    }
    return {};
}

// Per colour, in enumeration order, where the cups do not match the places of that colour's trays.
std::vector<std::string> BalanceOf(const LevelData& level) {
    std::array<int, ColorCount> cups{};
    std::array<int, ColorCount> places{};
    // Gives ColorCount for a colour outside the enumeration, which both loops below take as
    // "skip", so a bad value cannot index past the arrays.
    const auto slot = [](TypeColor color) -> std::size_t {
        const auto index = static_cast<std::int32_t>(color);
        return index >= 0 && index < ColorCount ? static_cast<std::size_t>(index) : ColorCount;
    };
    for (const ConveyorBeltData& belt : level.conveyorBelts)
        for (const CupData& cup : belt.cups)
            if (const std::size_t s = slot(cup.color); s < ColorCount) ++cups[s];
    for (const TrayLineData& line : level.trayLines)
        for (const TrayData& tray : line.trays)
            if (const std::size_t s = slot(tray.color); s < ColorCount) places[s] += TrayPlaces(tray.trayType);
    std::vector<std::string> problems;
    for (std::size_t c = 0; c < ColorCount; ++c) {
        // Both directions count as faults: spare cups as well as unfilled places. A colour the
        // level does not use passes as 0 against 0.
        if (cups[c] == places[c]) continue;
        problems.push_back(std::string(ToString(static_cast<TypeColor>(c))) + " has " + Count(cups[c], "cup") + " but " +
                           Count(places[c], "tray place"));
    }
    return problems;
}

} // namespace

// A default ValidationResult means success, so falling through to the end accepts the file. Each
// refusal returns at once, which makes the order of the checks decide which fault is shown.
ValidationResult ValidateContent(const LevelsDatabase& database, const BoardLimits& limits, std::string_view displayName) {
    const std::string prefix = std::string(displayName) + ": ";
    if (database.levels.empty())
        return {false, prefix + "levels: no levels; the board would stay empty and could be neither won nor lost"};
    // Covers all levels before the loop below starts, so an overfull belt in levels[5] is reported
    // ahead of a misplaced belt in levels[0].
    ValidationResult fits = ValidateCapacities(database, limits.capacities, displayName);
    if (!fits.ok) return fits;
    for (std::size_t l = 0; l < database.levels.size(); ++l) {
        const LevelData& level = database.levels[l];
        const int lines = static_cast<int>(level.trayLines.size());
        if (lines > limits.maxTrayLines)
            return {false, prefix + LevelPath(l) + ".trayLines: " + Count(lines, "tray line") + ", more than the " +
                               std::to_string(limits.maxTrayLines) + " the board shows"};
        const int belts = static_cast<int>(level.conveyorBelts.size());
        if (belts > limits.maxBelts)
            return {false, prefix + LevelPath(l) + ".conveyorBelts: " + Count(belts, "belt") + ", more than the " +
                               std::to_string(limits.maxBelts) + " the board shows"};
        for (std::size_t i = 0; i < level.conveyorBelts.size(); ++i) {
            const ConveyorBeltData& belt = level.conveyorBelts[i];
            const std::string where = prefix + LevelPath(l) + ".conveyorBelts[" + std::to_string(i) + "]";
            if (belt.cups.empty())
                return {false, where + ".cups: no cups; an empty belt never leaves the board and covers what lies under it"};
            const auto kind = static_cast<std::int32_t>(belt.type);
            if (kind < 0 || kind >= ConveyorBeltKindCount) continue;  // the loader names unknown kinds
            // The range test above must come first, as kind indexes beltShapes directly.
            const std::string outside = BeltOutside(belt, limits.beltShapes[static_cast<std::size_t>(kind)], limits.beltArea);
            if (!outside.empty()) return {false, where + ": " + outside};
        }
        const std::vector<std::string> balance = BalanceOf(level);
        // Only the first unbalanced colour is shown; CheckColourBalance lists them all.
        if (!balance.empty()) return {false, prefix + LevelPath(l) + ": " + balance.front() + "; the level could never be won"};
        // Needed besides the balance: a level with neither belts nor trays has 0 cups for 0 places
        // in every colour and would pass it.
        const bool hasTray = std::any_of(level.trayLines.begin(), level.trayLines.end(),
                                         [](const TrayLineData& line) { return !line.trays.empty(); });
        if (!hasTray) return {false, prefix + LevelPath(l) + ": no trays; the level could never be won"};
    }
    return {};
}

// Goes through the levels in order, tray lines before belts within each. Exactly full is accepted,
// and so is empty; ValidateContent refuses belts without cups itself.
ValidationResult ValidateCapacities(const LevelsDatabase& database, const CapacityTable& capacities,
                                    std::string_view displayName) {
    const std::string prefix = std::string(displayName) + ": ";
    for (std::size_t l = 0; l < database.levels.size(); ++l) {
        const LevelData& level = database.levels[l];
        for (std::size_t i = 0; i < level.trayLines.size(); ++i) {
            const int trays = static_cast<int>(level.trayLines[i].trays.size());
            if (trays > capacities.trayPlaces) {
                return {false, prefix + LevelPath(l) + ".trayLines[" + std::to_string(i) + "].trays: " +
                                   Count(trays, "tray") + ", more than the " + Count(capacities.trayPlaces, "place") +
                                   " of a tray line"};
            }
        }
        for (std::size_t i = 0; i < level.conveyorBelts.size(); ++i) {
            const ConveyorBeltData& belt = level.conveyorBelts[i];
            const auto kind = static_cast<std::int32_t>(belt.type);
            // A kind outside the table has no places, so a belt of that kind is refused as soon as
            // it holds one cup, and cupPlaces is not read out of bounds.
            const int places =
                kind >= 0 && kind < ConveyorBeltKindCount ? capacities.cupPlaces[static_cast<std::size_t>(kind)] : 0;
            const int cups = static_cast<int>(belt.cups.size());
            if (cups > places) {
                return {false, prefix + LevelPath(l) + ".conveyorBelts[" + std::to_string(i) + "].cups: " +
                                   Count(cups, "cup") + ", more than the " + Count(places, "place") + " of a " +
                                   std::string(ToString(belt.type)) + " belt"};
            }
        }
    }
    return {};
}

// Looks at balance alone, so it does not need the board's limits, and a level without cups or
// trays yields no line.
std::vector<std::string> CheckColourBalance(const LevelsDatabase& database, std::string_view displayName) {
    std::vector<std::string> problems;
    for (std::size_t l = 0; l < database.levels.size(); ++l)
        for (const std::string& problem : BalanceOf(database.levels[l]))
            problems.push_back(std::string(displayName) + ": " + LevelPath(l) + ": " + problem);
    return problems;
}

} // namespace Sortwell
