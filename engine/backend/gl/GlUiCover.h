#pragma once
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace Engine::Backend {

// Menus and loading screens often lay a plain, opaque panel over the whole screen: whatever is
// drawn before it, the 3D view and the interface items under it, can never be seen and need
// not be drawn.
class GlUiCover {
public:
    // The index of the last item that is a plain rectangle of full opacity with square corners
    // over the whole drawable, or -1 when no item hides the screen.
    static int LastCoveringItem(const std::vector<UiDrawItem>& items, int drawableWidth, int drawableHeight);
};

} // namespace Engine::Backend
