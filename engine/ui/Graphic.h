#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class RectTransform;

// Something visible on a canvas: the base of Image and Text. Its rectangle is the object's
// RectTransform.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // Whether the pointer hit test sees this graphic. Decorations over buttons turn it off.
    bool isPointerTarget = true;

    ~Graphic() override = default;

    // color with its alpha multiplied by every enclosing CanvasGroup.
    glm::vec4 EffectiveColor() const;
    RectTransform* GetRectTransform() const;
};

} // namespace Engine
