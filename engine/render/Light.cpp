/*
 * Lists a light in the world's RenderRegistry while it is enabled, and turns its object's rotation
 * into a travel direction.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

glm::vec3 Light::Direction() const { return glm::normalize(GetGameObject().Rotation() * glm::vec3(0, 0, 1)); }

void Light::OnEnable() { GetWorld().Service<RenderRegistry>().Add(*this); }

void Light::OnDisable() { GetWorld().Service<RenderRegistry>().Remove(*this); }

} // namespace Engine
