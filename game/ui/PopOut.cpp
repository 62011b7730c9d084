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
    if (inplace) {
        // Hidden until its screen is first shown.
        GetGameObject().SetLocalScale(glm::vec3(0.0f));
    } else if (Engine::RectTransform* r = rect.Get()) {
        oldPos = r->anchoredPosition;
    } else {
        Engine::Log::Error("PopOut on '" + GetGameObject().name +
                           "': rising entrance needs a RectTransform on the same object; it will not move");
    }
}

void PopOut::PlayShowAnim() { StartRoutine(ShowAnim()); }

Engine::Routine PopOut::ShowAnim() {
    Engine::GameObject& object = GetGameObject();
    const float screenHeight = static_cast<float>(GetWorld().ScreenHeight());
    if (inplace) {
        object.SetLocalScale(glm::vec3(0.0f));
    } else if (Engine::RectTransform* r = rect.Get()) {
        r->anchoredPosition = glm::vec2(r->anchoredPosition.x, -BelowScreenFactor * screenHeight);
    }

    co_await Engine::WaitSeconds{delay};

    if (inplace) {
        object.SetLocalScale(glm::vec3(1.0f / threshold));
        Engine::Ref<Engine::GameObject> target = &object;
        // The overshoot runs on real time so a paused or slowed game still shows its screens.
        Engine::Tweens::Scale(object, threshold, GrowSeconds)
            .SetEase(Engine::Ease::OutQuad)
            .SetRealTime()
            .OnComplete([target] {
                if (Engine::GameObject* o = target.Get())
                    Engine::Tweens::Scale(*o, 1.0f, SettleSeconds).SetEase(Engine::Ease::OutQuad);
            });
        co_return;
    }

    Engine::RectTransform* r = rect.Get();
    if (!r) co_return;
    Engine::Ref<Engine::RectTransform> target = r;
    const float restY = oldPos.y;
    Engine::Tweens::AnchorPosY(*r, restY + screenHeight / height, RiseSeconds)
        .SetEase(Engine::Ease::OutQuad)
        .SetRealTime()
        .OnComplete([target, restY] {
            if (Engine::RectTransform* t = target.Get())
                Engine::Tweens::AnchorPosY(*t, restY, DropBackSeconds).SetEase(Engine::Ease::OutQuad).SetRealTime();
        });
}

} // namespace Sortwell
