#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Sortwell {

// Keeps its object over the board where the screen is clear of an interface panel: in the
// middle of the band above the panel (or below it), at a height over the board. Effects drawn
// with the board lie under the interface, so an emitter placed this way is never hidden by the
// panel, whatever the screen's shape or the camera's field of view.
class ScreenBandAnchor : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> panel;
    bool IsAbove = true;
    float across = 0.1f;   // across the screen, 0 the left edge, 1 the right
    float overhang = 0.0f; // how far things on the panel's top edge rise over it, in panel heights
    float height = 2.0f;   // the world height of the point

    // Moves the object now; does nothing without a panel on screen or a main camera.
    void Place();

protected:
    void Start() override { Place(); }
    void Update() override { Place(); }
};

} // namespace Sortwell
