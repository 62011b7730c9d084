#pragma once
#include <glm/glm.hpp>

namespace Engine {

// An axis-aligned box in world space, used to rule out pairs cheaply before the exact test.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    bool Overlaps(const Bounds& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
               min.z <= other.max.z && other.min.z <= max.z;
    }
};

} // namespace Engine
