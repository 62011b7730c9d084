#include "content/BoardGeometry.h"

#include <cmath>

namespace Sortwell {

glm::vec3 BoardGeometry::CameraPosition() {
    const float pitch = glm::radians(CameraPitchDegrees);
    // The camera looks along +z turned down by the pitch; step back from the point it looks at.
    const glm::vec3 forward{0.0f, -std::sin(pitch), std::cos(pitch)};
    return CameraLookAt - forward * CameraDistance;
}

} // namespace Sortwell
