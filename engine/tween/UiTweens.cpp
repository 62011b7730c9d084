/*
 * Builds tweens that drive a single value on a camera or UI component. Each public function passes
 * a getter and setter for that value, the end value, the duration and its own name to
 * StartProperty. That wraps them in a PropertyTrack bound to the component and starts it on the
 * TweenManager of the component's world.
 */
#include "engine/tween/UiTweens.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/PropertyTrack.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::Tweens {

namespace {

// Getter and Setter depend on Owner and T, so the lambdas convert to whatever accessor types that
// PropertyTrack declares.
template <class Owner, class T>
Tween StartProperty(Owner& owner, typename PropertyTrack<Owner, T>::Getter get,
                    typename PropertyTrack<Owner, T>::Setter set, const T& end, float duration, const char* who) {
    // Owner is a template parameter, so Service needs the template keyword to parse. The
    // unique_ptr hands the track over to the manager.
    return owner.GetWorld().template Service<TweenManager>().Start(
        std::make_unique<PropertyTrack<Owner, T>>(owner, get, set, end), duration, who);
}

} // namespace

Tween FieldOfView(Camera& camera, float end, float duration) {
    return StartProperty<Camera, float>(
        camera, [](const Camera& c) { return c.fieldOfView; }, [](Camera& c, const float& v) { c.fieldOfView = v; },
        end, duration, "Tweens::FieldOfView");
}

// Changes only the group's own alpha, so a group faded to 0 keeps its interactable and
// blocksPointer flags.
Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return StartProperty<CanvasGroup, float>(
        group, [](const CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, const float& v) { g.alpha = v; },
        alpha, duration, "Tweens::Fade");
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    return StartProperty<Graphic, float>(
        graphic, [](const Graphic& g) { return g.color.a; }, [](Graphic& g, const float& v) { g.color.a = v; },
        alpha, duration, "Tweens::Fade");
}

Tween AnchorPos(RectTransform& rect, const glm::vec2& end, float duration) {
    return StartProperty<RectTransform, glm::vec2>(
        rect, [](const RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, const glm::vec2& v) { r.anchoredPosition = v; }, end, duration, "Tweens::AnchorPos");
}

// Touches x alone, so it can run beside AnchorPosY on the same rectangle; AnchorPos writes both
// axes and would compete with either.
Tween AnchorPosX(RectTransform& rect, float end, float duration) {
    return StartProperty<RectTransform, float>(
        rect, [](const RectTransform& r) { return r.anchoredPosition.x; },
        [](RectTransform& r, const float& v) { r.anchoredPosition.x = v; }, end, duration, "Tweens::AnchorPosX");
}

Tween AnchorPosY(RectTransform& rect, float end, float duration) {
    return StartProperty<RectTransform, float>(
        rect, [](const RectTransform& r) { return r.anchoredPosition.y; },
        [](RectTransform& r, const float& v) { r.anchoredPosition.y = v; }, end, duration, "Tweens::AnchorPosY");
}

} // namespace Engine::Tweens
