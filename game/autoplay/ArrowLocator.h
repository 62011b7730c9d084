#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace Engine {
class Camera;
}

namespace Sortwell {

class ConveyorBelt;

// Where on screen a belt's arrow is, so that a press can be aimed at it the way a player
// would: through the camera, onto the collider that the tap handler looks for.
class ArrowLocator {
public:
    // The pixel (origin bottom-left) at the centre of the belt's arrow collider: the first
    // active collider tagged "Arrow" that rays can hit, among the belt's descendants. None when the belt has no
    // such collider or the arrow lies behind the camera.
    static std::optional<glm::vec2> ArrowPixel(const ConveyorBelt& belt, const Engine::Camera& camera);
};

} // namespace Sortwell
