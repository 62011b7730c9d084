#include "content/ShippedLevels.h"

#include <utility>

#include "content/BeltTemplates.h"
#include "content/BoardGeometry.h"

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

LoadResult ShippedLevels::Load(const std::filesystem::path& path) {
    LoadResult result = LevelLoader::LoadFromFile(path);
    if (!result.ok) return result;
    ValidationResult fits = ValidateCapacities(result.database, Capacities(), path.string());
    if (!fits.ok) {
        LoadResult refused;
        refused.error = std::move(fits.error);
        return refused;
    }
    return result;
}

} // namespace Sortwell
