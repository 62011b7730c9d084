#include "content/ShippedLevels.h"

#include <utility>

#include "content/BeltTemplates.h"
#include "content/BoardGeometry.h"
#include "game/level/BeltFootprint.h"

namespace Sortwell {

std::filesystem::path ShippedLevels::DefaultPath() {
    return std::filesystem::path(SORTWELL_CONTENT_DIR) / "levels.json";
}

CapacityTable ShippedLevels::Capacities() {
    CapacityTable table;
    for (int kind = 0; kind < ConveyorBeltKindCount; ++kind) {
        table.cupPlaces[static_cast<size_t>(kind)] =
            static_cast<int>(BeltTemplates::ShapeOf(static_cast<TypeConveyorBelt>(kind)).places.size());
    }
    table.trayPlaces = BoardGeometry::TrayPlacesPerLine;
    return table;
}

BoardLimits ShippedLevels::Limits() {
    BoardLimits limits;
    limits.capacities = Capacities();
    // The code puts a fourth line at x = 12.15, beyond every screen.
    limits.maxTrayLines = 3;
    // Three layers of ten belts side by side fill the belt area.
    limits.maxBelts = 30;
    // Each kind's footprint with its arrow last (the refusal names it), and the area belts keep to.
    for (int kind = 0; kind < ConveyorBeltKindCount; ++kind)
        limits.beltShapes[static_cast<size_t>(kind)] = BeltFootprint::Boxes(static_cast<TypeConveyorBelt>(kind));
    limits.beltArea = BeltFootprint::Area();
    return limits;
}

LoadResult ShippedLevels::Load(const std::filesystem::path& path) {
    return Validated(LevelLoader::LoadFromFile(path), path.string());
}

LoadResult ShippedLevels::LoadFromString(std::string_view text, std::string_view displayName) {
    return Validated(LevelLoader::LoadFromString(text, displayName), displayName);
}

LoadResult ShippedLevels::Validated(LoadResult loaded, std::string_view displayName) {
    if (!loaded.ok) return loaded;
    ValidationResult fits = ValidateContent(loaded.database, Limits(), displayName);
    if (!fits.ok) {
        LoadResult refused;
        refused.error = std::move(fits.error);
        return refused;
    }
    return loaded;
}

} // namespace Sortwell
