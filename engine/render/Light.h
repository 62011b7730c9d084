#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

enum class LightKind {
    Directional, // parallel rays along the object's forward (+z) direction
    Ambient,     // light from everywhere; the object's rotation does not matter
};

// A light of the scene. While active and enabled it is listed in the world's RenderRegistry.
class Light : public Component {
public:
    LightKind kind = LightKind::Directional;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;

    // The way the light travels, in world space: the object's forward direction.
    glm::vec3 Direction() const;
    // color * intensity.
    glm::vec3 Radiance() const { return color * intensity; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
