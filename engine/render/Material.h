#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"

namespace Engine {

// How a surface looks: a colour (multiplied with the texture when there is one), a highlight
// and a glow. Materials are shared between renderers as shared_ptr<const Material>; to change
// how one renderer looks, give it another material rather than editing a shared one.
struct Material {
    std::string name;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    SpritePtr texture; // optional
    // Sharpness of the specular highlight; 0 for a matte surface.
    float shininess = 0.0f;
    // Light the surface gives off by itself, added after lighting.
    glm::vec3 emission{0.0f};
};

using MaterialPtr = std::shared_ptr<const Material>;

} // namespace Engine
