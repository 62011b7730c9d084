#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace Sortwell {

// An opaque sheet under a screen that grows in: it is whole from the frame the screen is shown,
// so the board never shows through while the screen's own contents fade up, and it fades out
// with the screen when the screen is hidden. It sits just under the screen it follows and
// never takes the pointer (the screen's own backdrop does that).
class ScreenUnderlay : public Engine::Component {
public:
    // The screen followed.
    Engine::Ref<Engine::CanvasGroup> screen;

    // How opaque the sheet is for a screen in this state: whole while it is shown (it takes the
    // pointer), as faded as the screen itself once it is hidden.
    static float AlphaFor(const Engine::CanvasGroup& followed);
    // Takes the alpha the followed screen calls for now (also before the first frame).
    void Follow();

protected:
    // Every Start of the frame, where the first screen is chosen, has run by now, so the sheet
    // is whole in the very frame its screen is first shown.
    void Update() override;
};

} // namespace Sortwell
