#include "game/ui/UIToggle.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/UIToggleEffect.h"
#include "game/ui/UIToggleGroup.h"

namespace UISystems {

bool UIToggle::Visible() const { return GetGameObject().IsActiveSelf(); }

void UIToggle::SetVisible(bool visible) {
    if (UIToggleEffect* stand = effect.Get()) {
        if (visible)
            stand->Visable();
        else
            stand->Disable();
        return;
    }
    GetGameObject().SetActive(visible);
}

// A toggle left without a group keeps the look it was authored with: its missing group was
// reported when it came up, and there is nothing to make it exclusive within.
void UIToggle::Show() {
    if (UIToggleGroup* owner = group.Get()) owner->ChangeTab(*this);
}

void UIToggle::Hide() {
    if (UIToggleGroup* owner = group.Get()) owner->HideTab(*this);
}

void UIToggle::Awake() {
    UIToggleGroup* owner = group.Get();
    if (!owner) {
        Engine::Log::Error("sg toggle group null " + GetGameObject().name);
        return;
    }
    if (!GetGameObject().IsActiveInHierarchy()) return;
    // The first toggle of a group to come up is the one shown; the others step aside.
    if (!owner->Current()) {
        Show();
        return;
    }
    // Hidden the same way the group hides it later, so a toggle whose effect stands in for it
    // does not leave its effect showing (or, with the effect below it, become unshowable).
    if (owner->Current() != this) SetVisible(false);
}

} // namespace UISystems
