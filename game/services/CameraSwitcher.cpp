#include "game/services/CameraSwitcher.h"

#include <cstddef>

namespace Sortwell {

void CameraSwitcher::Start() { StartRoutine(RunTimetable()); }

Engine::Routine CameraSwitcher::RunTimetable() {
    // Editing the timetable while it runs is not supported, but a list shortened meanwhile is
    // at least never read past its end.
    for (std::size_t i = 0; i < cameraToggles.size(); ++i) {
        co_await Engine::WaitSeconds{cameraToggles[i].toggleTime};
        if (i >= cameraToggles.size()) break;
        if (Engine::GameObject* camera = cameraToggles[i].cameraObject.Get()) camera->SetActive(true);
    }
}

} // namespace Sortwell
