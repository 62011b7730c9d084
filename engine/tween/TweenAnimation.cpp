/*
 * Turns the fields set on a component into a live tween on its game object. Playing stops the
 * previous run, builds a tween for the chosen kind and then applies ease and delay; the handle is
 * kept so that a replay or the component's destruction can stop it.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void TweenAnimation::Start() {
    if (IsAutoPlay) Play();
}

void TweenAnimation::OnDestroy() { tween.Kill(); }

void TweenAnimation::Play() {
    // Without this an unfinished run would go on writing the same value beside the new one.
    tween.Kill();
    tween = MakeTween();
    // If nothing could be made the handle is empty and both setters do nothing.
    tween.SetEase(ease).SetDelay(delay);
}

// A relative end is fixed here, not after the delay: at x 2 with an endValue of 3 the tween ends
// at 5, even if the object moves while the delay runs.
Tween TweenAnimation::MakeTween() {
    GameObject& object = GetGameObject();
    glm::vec3 end = endValue;
    switch (kind) {
    case TweenAnimationKind::Move:
        return Tweens::Move(object, IsRelative ? object.Position() + end : end, duration);
    case TweenAnimationKind::LocalMove:
        return Tweens::LocalMove(object, IsRelative ? object.LocalPosition() + end : end, duration);
    case TweenAnimationKind::LocalRotate:
        return Tweens::LocalRotate(object, IsRelative ? object.LocalEulerAngles() + end : end, duration);
    case TweenAnimationKind::Scale:
        return Tweens::Scale(object, IsRelative ? object.LocalScale() + end : end, duration);
    case TweenAnimationKind::Fade:
        // The group is preferred when the object has both.
        if (auto* group = object.GetComponent<CanvasGroup>())
            return Tweens::Fade(*group, IsRelative ? group->alpha + end.x : end.x, duration);
        if (auto* graphic = object.GetComponent<Graphic>())
            return Tweens::Fade(*graphic, IsRelative ? graphic->color.a + end.x : end.x, duration);
        Log::Error("TweenAnimation on '" + object.name + "': a fade needs a CanvasGroup or a Graphic; nothing plays");
        return {};
    case TweenAnimationKind::AnchorPos:
        if (auto* rect = object.GetComponent<RectTransform>()) {
            glm::vec2 to(end.x, end.y);
            return Tweens::AnchorPos(*rect, IsRelative ? rect->anchoredPosition + to : to, duration);
        }
        Log::Error("TweenAnimation on '" + object.name + "': an anchored move needs a RectTransform; nothing plays");
        return {};
    }
    return {};
}

} // namespace Engine
