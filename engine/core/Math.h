#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

// Euler angles in degrees, applied about z first, then x, then y (the board's convention:
// level records and tween targets are written this way).
glm::quat EulerToQuat(const glm::vec3& degrees);
// The inverse of EulerToQuat, each angle in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& rotation);

// A rotation that looks along forward with the given up direction (forward must not be zero).
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));

constexpr float Epsilon = 1e-5f;

} // namespace Engine
