/*
 * Brings a UI element into view with an overshoot, either growing in place or rising from below
 * the screen. Awake records the resting position; PlayShowAnim stops any earlier entrance and
 * starts the ShowAnim routine. The routine puts the element out of view, waits out the delay and
 * starts a first tween, whose completion starts a second one back to rest. Both steps share
 * entranceTween, so a single Kill stops whichever is running.
 */
#include "game/ui/PopOut.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

namespace Sortwell {

namespace {
constexpr float BelowScreenFactor = 1.5f; // start this many screen heights below
constexpr float GrowSeconds = 0.5f;
constexpr float SettleSeconds = 0.5f;
constexpr float RiseSeconds = 0.4f;
constexpr float DropBackSeconds = 0.3f;
} // namespace

void PopOut::Awake() {
    rect = GetComponent<Engine::RectTransform>();
    oldPos = glm::vec2(0.0f);
    const std::string where = "PopOut on '" + GetGameObject().name + "': ";
    if (inplace && threshold <= 0.0f)
        Engine::Log::Error(where + "threshold " + std::to_string(threshold) +
                           " is not positive; the element grows without overshoot");
    if (!inplace && height <= 0.0f)
        Engine::Log::Error(where + "height " + std::to_string(height) +
                           " is not positive; the element rises without overshoot");
    if (inplace) {
        // Hidden until its screen is first shown.
        GetGameObject().SetLocalScale(glm::vec3(0.0f));
    } else if (Engine::RectTransform* r = rect.Get()) {
        // Read here, before an entrance moves the element: ShowAnim overwrites anchoredPosition,
        // so a later reading could take the off-screen start for the resting place.
        oldPos = r->anchoredPosition;
    } else {
        Engine::Log::Error(where + "rising entrance needs a RectTransform on the same object; it will not move");
    }
}

// Falls back to 1 because ShowAnim divides by this value; a zero threshold would give an infinite
// starting scale.
float PopOut::Overshoot() const { return threshold > 0.0f ? threshold : 1.0f; }

// Zero overshoot for an unusable divisor rather than an infinite one.
float PopOut::RiseDivisor() const { return height > 0.0f ? height : 0.0f; }

void PopOut::StopEntrance() {
    // A screen shown again while its entrance is still running starts over from out of view;
    // the old entrance must not go on moving the element under the new one.
    if (entranceRoutine.IsRunning()) StopRoutine(entranceRoutine);
    // The routine ends as soon as it has started the first tween, so a tween can still be running
    // when the routine is not; it is killed in either case.
    entranceTween.Kill();
}

void PopOut::PlayShowAnim() {
    StopEntrance();
    entranceRoutine = StartRoutine(ShowAnim());
}

Engine::Routine PopOut::ShowAnim() {
    const float screenHeight = static_cast<float>(GetWorld().ScreenHeight());
    if (inplace) {
        GetGameObject().SetLocalScale(glm::vec3(0.0f));
    } else if (Engine::RectTransform* r = rect.Get()) {
        // Only y changes: with a screen height of 1000 the element starts at -1500.
        r->anchoredPosition = glm::vec2(r->anchoredPosition.x, -BelowScreenFactor * screenHeight);
    }

    co_await Engine::WaitSeconds{delay};

    Engine::Ref<PopOut> self = this;
    if (inplace) {
        Engine::GameObject& object = GetGameObject();
        const float overshoot = Overshoot();
        // With a threshold of 1.2 the element appears at about 0.83, grows to 1.2 and settles at
        // 1.
        object.SetLocalScale(glm::vec3(1.0f / overshoot));
        // The overshoot runs on real time so a paused or slowed game still shows its screens.
        entranceTween = Engine::Tweens::Scale(object, overshoot, GrowSeconds)
                            .SetEase(Engine::Ease::OutQuad)
                            .SetRealTime()
                            .OnComplete([self] {
                                PopOut* popOut = self.Get();
                                if (!popOut) return;
                                // Kept in the same field as the first step, so StopEntrance can
                                // reach this one too.
                                popOut->entranceTween =
                                    Engine::Tweens::Scale(popOut->GetGameObject(), 1.0f, SettleSeconds)
                                        .SetEase(Engine::Ease::OutQuad);
                            });
        co_return;
    }

    Engine::RectTransform* r = rect.Get();
    if (!r) co_return;
    const float divisor = RiseDivisor();
    // A larger height gives a smaller overshoot: 1800 / 9 carries the element 200 above oldPos.y
    // before it drops back.
    const float overshoot = divisor > 0.0f ? screenHeight / divisor : 0.0f;
    entranceTween = Engine::Tweens::AnchorPosY(*r, oldPos.y + overshoot, RiseSeconds)
                        .SetEase(Engine::Ease::OutQuad)
                        .SetRealTime()
                        .OnComplete([self] {
                            PopOut* popOut = self.Get();
                            if (!popOut) return;
                            Engine::RectTransform* target = popOut->rect.Get();
                            if (!target) return;
                            popOut->entranceTween = Engine::Tweens::AnchorPosY(*target, popOut->oldPos.y, DropBackSeconds)
                                                        .SetEase(Engine::Ease::OutQuad)
                                                        .SetRealTime();
                        });
}

} // namespace Sortwell
