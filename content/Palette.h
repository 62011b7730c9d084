#pragma once
#include <vector>

#include "engine/render/Material.h"
#include "game/level/LevelTypes.h"

namespace Sortwell {

// The materials of the board. Colour materials are shared by cups and trays of one colour, so
// a red cup and a red tray are drawn with the very same material.
class Palette {
public:
    // One per TypeColor value, `none` included (a neutral grey), indexed by the value.
    static const std::vector<Engine::MaterialPtr>& CupMaterials();
    static Engine::MaterialPtr ColorMaterial(TypeColor color);

    static Engine::MaterialPtr CupRim();      // the white lip and inside of every cup
    static Engine::MaterialPtr CupNeutral();  // colour slot of the authoring-mode cup
    static Engine::MaterialPtr Cover();       // hidden cups and trays
    static Engine::MaterialPtr CoverLid();    // the lid over a hidden cup or tray
    static Engine::MaterialPtr TraySocket();  // the seats of a tray
    static Engine::MaterialPtr BeltRail();    // rails and slats of a belt's track
    static Engine::MaterialPtr LineRail();    // the track a line of trays slides along
    static Engine::MaterialPtr SlotSocket();  // the seats of a waiting slot
    static Engine::MaterialPtr BeltBody();
    static Engine::MaterialPtr BeltArrow();
    static Engine::MaterialPtr BeltDirection();
    static Engine::MaterialPtr SymbolMark();       // the colour-blind aid's shapes on cups and trays
    static Engine::MaterialPtr SymbolEdge();       // and the dark edge round each
    static Engine::MaterialPtr BeltArrowCovered();     // the pad of an arrow that cannot be pressed yet
    static Engine::MaterialPtr BeltDirectionCovered(); // and its glyph
    static Engine::MaterialPtr TrayLid();
    static Engine::MaterialPtr SlotBar();
    static Engine::MaterialPtr Floor();
};

} // namespace Sortwell
