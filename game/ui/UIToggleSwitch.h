#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace UISystems {

class UIToggle;

// An on/off switch: two toggles of one group, one shown per value, and an event raised on
// every change of the value.
class UIToggleSwitch : public Engine::Component {
public:
    Engine::Ref<UIToggle> ToggleOn;  // shown while on
    Engine::Ref<UIToggle> ToggleOff; // shown while off; in ToggleOn's group
    Engine::Event<bool> OnChangeValue;
    bool value = true;

    void SetValue(bool v);
    // Shows the toggle of the current value and raises OnChangeValue, also when the value is
    // the one it already had.
    void UpdateToggle();
};

} // namespace UISystems
