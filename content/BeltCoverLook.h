#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace Sortwell {

class ConveyorBelt;

// Makes a covered belt look covered: while another belt lies over it, its arrow pad and glyph
// turn a flat grey, so the player sees which arrows can be pressed before pressing one. The
// look follows the belt's own cover flag, so a belt blocked by a sliver of overlap at its
// edge reads as covered just like one buried under a whole belt.
class BeltCoverLook : public Engine::Component {
public:
    Engine::Ref<ConveyorBelt> belt;
    Engine::Ref<Engine::MeshRenderer> arrow;

    bool IsShownCovered() const { return _isShownCovered; }

protected:
    void Start() override { Show(IsCovered()); }
    void Update() override {
        if (IsCovered() != _isShownCovered) Show(!_isShownCovered);
    }

private:
    bool IsCovered() const;
    void Show(bool covered);

    bool _isShownCovered = false;
};

} // namespace Sortwell
