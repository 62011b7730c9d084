#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace Sortwell {

// Brings a list of camera objects into play one after another on a fixed timetable. It only
// switches cameras on: a camera that hands over is expected to be outranked by the next one,
// or switched off by something else.
class CameraSwitcher : public Engine::Component {
public:
    struct CameraToggle {
        Engine::Ref<Engine::GameObject> cameraObject; // may be empty: the entry still takes its wait
        float toggleTime = 0.0f;                      // seconds after the previous entry's switch
    };

    std::vector<CameraToggle> cameraToggles;

protected:
    void Start() override;

private:
    Engine::Routine RunTimetable();
};

} // namespace Sortwell
