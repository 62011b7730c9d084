/*
 * Tracks the group's one current toggle while swapping or hiding toggles.
 */
#include "game/ui/UIToggleGroup.h"

#include "game/ui/UIToggle.h"

namespace UISystems {

void UIToggleGroup::ChangeTab(UIToggle& toggle) {
    if (UIToggle* shown = current.Get()) shown->SetVisible(false);
    current = &toggle;
    toggle.SetVisible(true);
}

void UIToggleGroup::HideTab(UIToggle& toggle) {
    // Hiding a toggle that is not current leaves the current one recorded.
    if (current.Get() == &toggle) current.Reset();
    toggle.SetVisible(false);
}

} // namespace UISystems
