#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"

namespace UISystems {

// A control that shrinks a little while the pointer holds it down and grows back on release.
class AnimatedElement : public Engine::Component, public Engine::PointerHandler {
public:
    Engine::Ease tweenType = Engine::Ease::OutQuad;
    float duration = 0.1f;

    static constexpr float PressedScale = 0.9f;

    void OnPointerDown(const Engine::PointerEventData& event) override;
    void OnPointerUp(const Engine::PointerEventData& event) override;

private:
    void ScaleTo(float scale);
    Engine::Tween scaleTween;
};

} // namespace UISystems
