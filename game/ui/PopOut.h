#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Sortwell {

// The entrance animation of one UI element, replayed every time its screen group is shown.
class PopOut : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> rect;
    float delay = 0.0f;
    bool inplace = false;
    float threshold = 1.2f;
    float height = 9.0f;
    glm::vec2 oldPos{0.0f};

    // Starts the entrance from its beginning; an entrance still under way is dropped first.
    void PlayShowAnim();

protected:
    void Awake() override;

private:
    Engine::Routine ShowAnim();
    void StopEntrance();
    float Overshoot() const;
    float RiseDivisor() const;

    Engine::RoutineHandle entranceRoutine;
    Engine::Tween entranceTween; // the step of the entrance now running
};

} // namespace Sortwell
