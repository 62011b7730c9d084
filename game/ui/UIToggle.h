#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace UISystems {

class UIToggleEffect;
class UIToggleGroup;

// One visual state of a control, shown exclusively among the toggles of its group.
class UIToggle : public Engine::Component {
public:
    Engine::Ref<UIToggleGroup> group; // required
    Engine::Ref<UIToggleEffect> effect; // optional: shown and hidden in place of this object

    // Whether this toggle's own object is active, also when an effect stands in for it.
    bool Visible() const;
    void SetVisible(bool visible);

    // Makes this the group's shown toggle, hiding the one shown before.
    void Show();
    void Hide();

protected:
    void Awake() override;
};

} // namespace UISystems
