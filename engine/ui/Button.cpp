#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace Engine {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && canvasGroups.IsInteractable(GetGameObject());
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Raise();
    return true;
}

void Button::OnPointerDown(const PointerEventData&) {
    _isPressed = IsInteractable();
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    _isPressed = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    RefreshTint();
}

// Interactable can change through a field or an enclosing group at any time, so the tint is
// refreshed every frame rather than on each change.
void Button::Update() { RefreshTint(); }

void Button::OnDisable() {
    _isPressed = false;
    if (Graphic* graphic = targetGraphic.Get()) graphic->stateTint = normalTint;
}

void Button::RefreshTint() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    if (!IsInteractable()) graphic->stateTint = disabledTint;
    else if (_isPressed) graphic->stateTint = pressedTint;
    else graphic->stateTint = normalTint;
}

} // namespace Engine
