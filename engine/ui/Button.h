#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroupChain.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

// A pressable control: a press and release over it raises onClick. Needs a pointer-target
// graphic on its object or below it to be hit.
class Button : public Component, public PointerHandler {
public:
    Event<> onClick;
    bool interactable = true;
    // The graphic that shows the button's state through its stateTint; by default the first
    // graphic on the button's own object. Set the tints to white to keep it unchanged.
    Ref<Graphic> targetGraphic;
    glm::vec4 normalTint{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own flag, every enclosing CanvasGroup, and the component being active.
    bool IsInteractable() const;
    bool IsPressed() const { return _isPressed; }

    // Clicks the button from code, under the same checks as the pointer. Returns whether
    // onClick was raised.
    bool Press();

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    bool _isPressed = false;
    void RefreshTint();
    CanvasGroupChain canvasGroups;
};

} // namespace Engine
