#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroupChain.h"

namespace Engine {

class RectTransform;

// Something visible on a canvas: the base of Image and Text. It covers its object's
// RectTransform (or, without one, the nearest UI ancestor's rect).
class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // Whether the pointer hit test sees this graphic. Decorations over buttons turn it off.
    bool IsPointerTarget = true;
    // Multiplied into the drawn colour on top of `color`; a Button that uses this graphic as
    // its target keeps it at the tint of its current state (pressed, not interactable).
    glm::vec4 stateTint{1.0f, 1.0f, 1.0f, 1.0f};

    // color with its alpha multiplied by every enclosing CanvasGroup's alpha.
    glm::vec4 EffectiveColor() const;
    RectTransform* GetRectTransform() const;

private:
    CanvasGroupChain canvasGroups;
};

} // namespace Engine
