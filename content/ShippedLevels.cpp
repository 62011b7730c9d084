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

BoardLimits ShippedLevels::Limits() {
    BoardLimits limits;
    limits.capacities = Capacities();
    // The code puts a fourth line at x = 12.15, beyond every screen.
    limits.maxTrayLines = 3;
    // Three layers of ten belts side by side fill the belt area.
    limits.maxBelts = 30;
    for (int kind = 0; kind < ConveyorBeltKindCount; ++kind) {
        std::vector<BoardBox>& shape = limits.beltShapes[static_cast<size_t>(kind)];
        for (const BeltTemplates::Strip& strip : BeltTemplates::ShapeOf(static_cast<TypeConveyorBelt>(kind)).body)
            shape.push_back({{strip.minX, BeltTemplates::SurfaceHeight - BeltTemplates::BodyDepth, strip.minZ},
                             {strip.maxX, BeltTemplates::SurfaceHeight, strip.maxZ}});
        // The arrow comes last: the refusal names it.
        shape.push_back({BeltTemplates::ArrowCentre - 0.5f * BeltTemplates::ArrowSize,
                         BeltTemplates::ArrowCentre + 0.5f * BeltTemplates::ArrowSize});
    }
    // As wide as the three tray lines stand, from the waiting slots down; three layers high.
    limits.beltArea = {{-5.0f, -0.2f, -11.0f}, {5.0f, 2.2f, -0.5f}};
    return limits;
}

LoadResult ShippedLevels::Load(const std::filesystem::path& path) {
    LoadResult result = LevelLoader::LoadFromFile(path);
    if (!result.ok) return result;
    ValidationResult fits = ValidateContent(result.database, Limits(), path.string());
    if (!fits.ok) {
        LoadResult refused;
        refused.error = std::move(fits.error);
        return refused;
    }
    return result;
}

} // namespace Sortwell
