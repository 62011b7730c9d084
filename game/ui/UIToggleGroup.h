#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace UISystems {

class UIToggle;

// Shows one of its toggles at a time.
class UIToggleGroup : public Engine::Component {
public:
    // The toggle shown now, or null.
    UIToggle* Current() const { return current.Get(); }

    // Hides the current toggle and shows `toggle` in its place; the current one itself is
    // hidden and shown again.
    void ChangeTab(UIToggle& toggle);
    void HideTab(UIToggle& toggle);

private:
    Engine::Ref<UIToggle> current;
};

} // namespace UISystems
