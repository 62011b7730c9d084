#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace Sortwell {

// The press effect of a pressable object on the board (a belt's arrow): a light vibration, a
// short dip and shrink, and a half-second lock-out.
class ClickEffect : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> _object;
    glm::vec3 originalScale{1.0f};
    glm::vec3 originalPosition{0.0f};
    bool Isclick = true;

    // Runs an action once after a number of seconds; the board passes its own deferral so that
    // a reload drops the lock-out with everything else of the board.
    using DeferAction = std::function<void(float, std::function<void()>)>;

    // Without `defer` the effect unlocks on a routine of its own.
    void EffectClick(const DeferAction& defer = {});

protected:
    void Start() override;

private:
    Engine::Routine UnlockAfter(float seconds);
};

} // namespace Sortwell
