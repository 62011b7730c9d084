#include "game/ui/UIToggleSwitch.h"

#include "game/ui/UIToggle.h"

namespace UISystems {

void UIToggleSwitch::SetValue(bool v) {
    value = v;
    UpdateToggle();
}

void UIToggleSwitch::UpdateToggle() {
    // A switch missing one of its pictures still switches: whoever listens hears the value.
    if (UIToggle* shown = (value ? ToggleOn : ToggleOff).Get()) shown->Show();
    OnChangeValue.Raise(value);
}

} // namespace UISystems
