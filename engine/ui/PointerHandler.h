#pragma once
#include <glm/glm.hpp>

namespace Engine {

class GameObject;

// What the event system knows about the pointer when it notifies a handler. Valid only during
// the call; keep a Ref, not these pointers, if something must be remembered.
struct PointerEventData {
    glm::vec2 position{0.0f};      // pointer, in screen pixels
    GameObject* pressObject = nullptr; // the object that received the press, if any
    glm::vec2 pressPosition{0.0f}; // where the press began
};

// Implemented by components that react to the pointer. The event system finds the topmost UI
// element under the pointer and walks up from it to the first object with a handler; every
// active handler component on that object gets the press, and the same object later gets the
// release, drags in between, and a click when the release is over it again.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}
    // The pointer moved while held after a press on this object (also outside it).
    virtual void OnDrag(const PointerEventData& /*event*/) {}
};

} // namespace Engine
