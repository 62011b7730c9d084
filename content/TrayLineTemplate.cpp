#include "content/TrayLineTemplate.h"

#include <string>

#include "content/BoardGeometry.h"
#include "engine/core/World.h"
#include "game/board/TraysCtr.h"

namespace Sortwell {

Engine::Template TrayLineTemplate::Make() {
    return Engine::Template("TrayLine", [](Engine::World& world, Engine::GameObject* parent) -> Engine::GameObject& {
        Engine::GameObject& root = world.CreateObject("TrayLine", parent);
        auto& line = root.AddComponent<TraysCtr>();
        Engine::GameObject& places = world.CreateObject("Places", &root);
        Engine::GameObject& traySlots = world.CreateObject("TraySlots", &root);
        for (int i = 0; i < BoardGeometry::TrayPlacesPerLine; ++i) {
            const glm::vec3 local{0.0f, 0.0f, BoardGeometry::TrayPlaceSpacing * float(i)};
            Engine::GameObject& place = world.CreateObject("Place" + std::to_string(i), &places);
            place.SetLocalPosition(local);
            line.positions.push_back(&place);
            Engine::GameObject& slot = world.CreateObject("TraySlot" + std::to_string(i), &traySlots);
            slot.SetLocalPosition(local);
            line.traySlots.push_back(&slot);
        }
        return root;
    });
}

} // namespace Sortwell
