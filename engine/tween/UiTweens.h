#pragma once
#include <glm/glm.hpp>

#include "engine/tween/Tween.h"

namespace Engine {

class Camera;
class CanvasGroup;
class Graphic;
class RectTransform;

// Tweens of cameras and UI elements; the timing rules are those of every tween (TweenManager).
namespace Tweens {

// The camera's vertical field of view, in degrees.
Tween FieldOfView(Camera& camera, float end, float duration);

// Opacity: the group's alpha, or the alpha of a graphic's colour (its other channels stay).
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);

// The anchored position of a UI rectangle, in canvas reference units.
Tween AnchorPos(RectTransform& rect, const glm::vec2& end, float duration);
Tween AnchorPosX(RectTransform& rect, float end, float duration);
Tween AnchorPosY(RectTransform& rect, float end, float duration);

} // namespace Tweens
} // namespace Engine
