#pragma once
#include <glm/glm.hpp>

namespace Engine {

// A half line in world space. Queries accept any non-zero direction and measure distances
// along its unit-length version; rays made by the camera already have unit directions.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    // The point `distance` along the ray (direction taken as it is, so unit length for
    // world distances).
    glm::vec3 PointAt(float distance) const { return origin + direction * distance; }
};

} // namespace Engine
