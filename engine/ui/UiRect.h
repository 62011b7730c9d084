#pragma once
#include <glm/glm.hpp>

namespace Engine {

// An axis-aligned rectangle: origin bottom-left, y up. In screen pixels unless said otherwise.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool HasArea() const { return max.x > min.x && max.y > min.y; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

} // namespace Engine
