#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Sortwell {

class Tray;

using TrayList = std::vector<Engine::Ref<Tray>>;

// A column of trays; only the front one takes cups. When it closes, the line drops it, waits
// half a second and slides the others forward, then the new front tray becomes active.
class TraysCtr : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> traySlots;
    std::vector<Engine::Ref<Engine::GameObject>> positions;
    TrayList trays;
    bool IsMove = false;

    TrayList& Trays() { return trays; }

    void Initialize(TrayList newTrays);
    void Init();
    void RemoveTray();
    void UpdateTray(std::function<void()> onComplete);
    static int FindClosestPositionIndex(const glm::vec3& point,
                                        const std::vector<Engine::Ref<Engine::GameObject>>& transforms);

private:
    // Puts the tray on place `index` at once; false (with an error line) without one.
    bool PlaceAtMarker(Tray& tray, size_t index);
};

} // namespace Sortwell
