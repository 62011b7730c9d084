#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace Engine {

class Collider;

// A half line in world space. Queries accept any non-zero direction and measure distances
// along its unit-length version; rays made by the camera already have unit directions.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    // The point `distance` along the ray (direction taken as it is, so unit length for
    // world distances).
    glm::vec3 PointAt(float distance) const { return origin + direction * distance; }
};

// Where a ray first met a collider. `distance` is measured from the ray's origin.
struct RayHit {
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

} // namespace Engine
