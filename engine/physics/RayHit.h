#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ray.h"
#include "engine/core/Ref.h"

namespace Engine {

class Collider;

// Where a ray first met a collider. `distance` is measured from the ray's origin.
struct RayHit {
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

} // namespace Engine
