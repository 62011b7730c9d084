#include "content/ShippedLevels.h"

namespace Sortwell {

std::filesystem::path ShippedLevels::DefaultPath() {
    return std::filesystem::path(SORTWELL_CONTENT_DIR) / "levels.json";
}

} // namespace Sortwell
