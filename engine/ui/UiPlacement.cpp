/*
 * Converts a placement to a screen rect, sorting corners that negative scales swap.
 */
#include "engine/ui/UiPlacement.h"

namespace Engine {

UiRect UiPlacement::ScreenRect() const {
    glm::vec2 corner = origin + size * unitScale;
    return {glm::min(origin, corner), glm::max(origin, corner)};
}

} // namespace Engine
