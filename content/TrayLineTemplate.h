#pragma once
#include "engine/core/Template.h"

namespace Sortwell {

// The tray line: a TraysCtr on the root, its tray places under "Places" (front first, running
// away from the camera along +z) and as many empty pre-placement markers under "TraySlots".
class TrayLineTemplate {
public:
    static Engine::Template Make();
};

} // namespace Sortwell
