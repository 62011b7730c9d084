/*
 * Reads the watched belt's IsActiveStart and swaps the arrow's two materials to match, pad first
 * and glyph second; a missing belt counts as uncovered.
 */
#include "content/BeltCoverLook.h"

#include "content/Palette.h"
#include "game/board/ConveyorBelt.h"

namespace Sortwell {

bool BeltCoverLook::IsCovered() const {
    const ConveyorBelt* watched = belt.Get();
    return watched && !watched->IsActiveStart;
}

void BeltCoverLook::Show(bool covered) {
    // Recorded even without a renderer, otherwise Update would call Show again each frame.
    _isShownCovered = covered;
    if (Engine::MeshRenderer* renderer = arrow.Get())
        renderer->SetMaterials(covered ? std::vector<Engine::MaterialPtr>{Palette::BeltArrowCovered(), Palette::BeltDirectionCovered()}
                                       : std::vector<Engine::MaterialPtr>{Palette::BeltArrow(), Palette::BeltDirection()});
}

} // namespace Sortwell
