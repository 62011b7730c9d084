#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

class Canvas;
class GameObject;
class InputField;
class Input;
class World;

// Delivers the pointer to the UI and answers hit tests. A world service: canvases register
// themselves while enabled, and in the Events phase the latched pointer of Input becomes
// press / drag / release / click notifications (see PointerHandler).
class EventSystem : public FrameSystem {
public:
    explicit EventSystem(World& world);

    // Every UI element at this pixel, topmost first: active, enabled graphics that are pointer
    // targets, whose screen rect holds the point and that sit in no group that lets the
    // pointer through. A graphic faded to alpha 0 still counts.
    std::vector<GameObject*> RaycastAll(glm::vec2 pixel) const;
    bool IsPointerOverUI(glm::vec2 pixel) const;
    // At the pointer position latched for this frame.
    bool IsPointerOverUI() const;

    // Root canvases in draw order: ascending sortOrder, ties in the order they were enabled.
    std::vector<Canvas*> Canvases() const;

    // The object holding the press in progress, or null.
    GameObject* PressObject() const { return pressObject.Get(); }

    // The text field that receives typing, or null. Focusing a field ends editing in the
    // previous one; a press anywhere outside the focused field ends its editing too.
    InputField* FocusedField() const;
    // With notifyPrevious false the previous field loses focus without ending its edit (used
    // when a field is switched off while focused).
    void SetFocusedField(InputField* field, bool notifyPrevious = true);

    void OnFrame(FramePhase phase) override;

    // Called by Canvas while it is enabled.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

private:
    Input& input;
    std::vector<Ref<Canvas>> canvases;
    Ref<GameObject> pressObject;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPointer{0.0f};
    bool IsPressing = false;
    Ref<InputField> focusedField;

    // First object, walking up from the topmost hit, that carries an active pointer handler.
    GameObject* HandlerObjectAt(glm::vec2 pixel) const;
    enum class Notice { Down, Up, Click, Drag };
    void Send(GameObject& target, Notice notice, const PointerEventData& event);
};

} // namespace Engine
