/*
 * Plays a two-part press animation and holds Isclick false for a fixed time. EffectClick does not
 * test Isclick itself, so callers have to check it before they call. The animation and the unlock
 * run independently: the unlock still comes when there is no object to animate.
 */
#include "game/ui/ClickEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/services/Vibration_Manager.h"

namespace Sortwell {

namespace {
constexpr float DipDepth = 0.1f;
constexpr float DipScale = 0.9f;
constexpr float HalfSeconds = 0.1f;
constexpr float LockSeconds = 0.5f;
} // namespace

// The rest pose is taken once, so a press during a running dip still returns to the true rest
// height and size.
void ClickEffect::Start() {
    if (Engine::GameObject* o = _object.Get()) {
        originalScale = o->LocalScale();
        originalPosition = o->Position();
    }
}

void ClickEffect::EffectClick(const DeferAction& defer) {
    Vibration_Manager::Request(Engine::HapticKind::LightImpact);
    Isclick = false;

    if (Engine::GameObject* o = _object.Get()) {
        Engine::World& world = GetWorld();
        Engine::Ref<Engine::GameObject> target = o;
        const glm::vec3 scale = originalScale;
        const float restY = originalPosition.y;
        // From a rest height of 2.0 the object sinks to 1.9 at 0.9 of its scale in 0.1 s, then
        // returns in another 0.1 s, well inside the 0.5 s lock.
        Engine::Tweens::CreateSequence(world)
            .Append(Engine::Tweens::MoveY(*o, restY - DipDepth, HalfSeconds).SetEase(Engine::Ease::OutQuad))
            .Join(Engine::Tweens::Scale(*o, DipScale * scale, HalfSeconds))
            .OnComplete([target, scale, restY] {
                // The object may be gone by the time the dip ends, so it is looked up again
                // through the reference.
                Engine::GameObject* back = target.Get();
                if (!back) return;
                Engine::Tweens::CreateSequence(back->GetWorld())
                    .Append(Engine::Tweens::MoveY(*back, restY, HalfSeconds).SetEase(Engine::Ease::OutQuad))
                    .Join(Engine::Tweens::Scale(*back, scale, HalfSeconds));
            });
    }

    Engine::Ref<ClickEffect> self = this;
    auto unlock = [self] {
        if (ClickEffect* effect = self.Get()) effect->Isclick = true;
    };
    if (defer) {
        defer(LockSeconds, unlock);
    } else {
        StartRoutine(UnlockAfter(LockSeconds));
    }
}

Engine::Routine ClickEffect::UnlockAfter(float seconds) {
    co_await Engine::WaitSeconds{seconds};
    Isclick = true;
}

} // namespace Sortwell
