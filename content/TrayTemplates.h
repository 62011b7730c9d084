#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Template.h"
#include "game/level/LevelTypes.h"

namespace Sortwell {

// The tray templates, one per TypeTray. A tray's root carries the Tray; below it stand its slot
// markers ("Slots/Slot<k>"), the coloured look ("Show", the renderer that takes the colour),
// the hidden look ("Hide"), the two lids under "Lids" (inactive until the tray closes) and the
// closing sparkle ("CloseEffect").
class TrayTemplates {
public:
    static Engine::Template For(TypeTray trayType);
    // One per TypeTray value, indexed by the value.
    static std::vector<Engine::Template> All();
    // Local positions of the slot markers of a tray of this kind, slot 0 first.
    static std::vector<glm::vec3> SlotLayout(TypeTray trayType);
    // Outer size of the tray's base (x, y, z).
    static glm::vec3 BaseSize(TypeTray trayType);
};

} // namespace Sortwell
