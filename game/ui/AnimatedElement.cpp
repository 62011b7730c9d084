#include "game/ui/AnimatedElement.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace UISystems {

void AnimatedElement::OnPointerDown(const Engine::PointerEventData& /*event*/) { ScaleTo(PressedScale); }

void AnimatedElement::OnPointerUp(const Engine::PointerEventData& /*event*/) { ScaleTo(1.0f); }

void AnimatedElement::ScaleTo(float scale) {
    // A release before the shrink has finished takes over from it at once.
    scaleTween.Kill();
    scaleTween = Engine::Tweens::Scale(GetGameObject(), glm::vec3(scale), duration).SetEase(tweenType);
}

} // namespace UISystems
