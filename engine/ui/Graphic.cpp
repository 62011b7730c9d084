/*
 * Fades a graphic's colour by its canvas groups, leaving stateTint out, and looks up its
 * RectTransform.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

glm::vec4 Graphic::EffectiveColor() const {
    glm::vec4 c = color;
    c.a *= canvasGroups.Alpha(GetGameObject());
    return c;
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

} // namespace Engine
