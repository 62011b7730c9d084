#include "game/level/LevelChecks.h"

#include <cstddef>

namespace Sortwell {

namespace {

std::string LevelPath(std::size_t level) { return "levels[" + std::to_string(level) + "]"; }

std::string Count(int n, std::string_view singular) {
    return std::to_string(n) + " " + std::string(singular) + (n == 1 ? "" : "s");
}

} // namespace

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

std::vector<std::string> CheckColourBalance(const LevelsDatabase& database, std::string_view displayName) {
    std::vector<std::string> problems;
    for (std::size_t l = 0; l < database.levels.size(); ++l) {
        const LevelData& level = database.levels[l];
        std::array<int, ColorCount> cups{};
        std::array<int, ColorCount> places{};
        const auto slot = [](TypeColor color) -> std::size_t {
            const auto index = static_cast<std::int32_t>(color);
            return index >= 0 && index < ColorCount ? static_cast<std::size_t>(index) : ColorCount;
        };
        for (const ConveyorBeltData& belt : level.conveyorBelts) {
            for (const CupData& cup : belt.cups) {
                if (const std::size_t s = slot(cup.color); s < ColorCount) ++cups[s];
            }
        }
        for (const TrayLineData& line : level.trayLines) {
            for (const TrayData& tray : line.trays) {
                if (const std::size_t s = slot(tray.color); s < ColorCount) places[s] += TrayPlaces(tray.trayType);
            }
        }
        for (std::size_t c = 0; c < ColorCount; ++c) {
            if (cups[c] == places[c]) continue;
            problems.push_back(std::string(displayName) + ": " + LevelPath(l) + ": " +
                               std::string(ToString(static_cast<TypeColor>(c))) + " has " + Count(cups[c], "cup") +
                               " but " + Count(places[c], "tray place"));
        }
    }
    return problems;
}

} // namespace Sortwell
