#pragma once
#include <glm/glm.hpp>

#include "engine/ui/UiRect.h"

namespace Engine {

// Where a UI object ended up on screen, in the form its children need: the pixel position of
// its own unscaled bottom-left corner, how many pixels one of its reference units covers along
// each axis (canvas scale times every local scale on the way; may be zero or negative), and
// its own size in reference units.
struct UiPlacement {
    glm::vec2 origin{0.0f};
    glm::vec2 unitScale{1.0f};
    glm::vec2 size{0.0f};

    UiRect ScreenRect() const;
};

} // namespace Engine
