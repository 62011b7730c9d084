#include "game/ui/RefusedPress.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/haptics/HapticKind.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/services/Vibration_Manager.h"

namespace UISystems {

void RefusedPress::Play(Engine::GameObject& pressed) {
    RefusedPress* answer = pressed.GetComponent<RefusedPress>();
    if (!answer) answer = &pressed.AddComponent<RefusedPress>();
    answer->Shake();
}

void RefusedPress::Shake() {
    Sortwell::Vibration_Manager::Request(Engine::HapticKind::MediumImpact);
    Engine::RectTransform* rect = GetGameObject().GetComponent<Engine::RectTransform>();
    if (!rect || !GetGameObject().IsActiveInHierarchy()) return;
    // A second refusal mid-shake starts again from where the control rests, not from wherever
    // the first left it.
    if (IsShaking())
        Settle();
    else
        rest = rect->anchoredPosition;
    const float step = ShakeSeconds / 4.0f;
    shake = Engine::Tweens::CreateSequence(GetWorld())
                .Append(Engine::Tweens::AnchorPosX(*rect, rest.x + ShakeDistance, step).SetEase(Engine::Ease::OutQuad))
                .Append(Engine::Tweens::AnchorPosX(*rect, rest.x - ShakeDistance, step).SetEase(Engine::Ease::InOutQuad))
                .Append(Engine::Tweens::AnchorPosX(*rect, rest.x + ShakeDistance / 2.0f, step).SetEase(Engine::Ease::InOutQuad))
                .Append(Engine::Tweens::AnchorPosX(*rect, rest.x, step).SetEase(Engine::Ease::OutQuad))
                .LinkTo(GetGameObject());
}

// A screen closed mid-shake must not open next time with the control off its place.
void RefusedPress::OnDisable() {
    if (IsShaking()) Settle();
}

void RefusedPress::Settle() {
    shake.Kill();
    if (Engine::RectTransform* rect = GetGameObject().GetComponent<Engine::RectTransform>()) rect->anchoredPosition = rest;
}

} // namespace UISystems
