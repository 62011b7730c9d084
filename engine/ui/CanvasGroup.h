#pragma once
#include "engine/core/Component.h"

namespace Engine {

// Fades and gates a whole UI subtree at once. Nested groups combine: alpha multiplies, and
// interactable / blocksPointer hold only if every enclosing group allows them.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    // When false, nothing in this subtree is hit by the pointer (it passes through).
    bool blocksPointer = true;

    // The combined values of this group and every group above it.
    float EffectiveAlpha() const;
    bool IsEffectivelyInteractable() const;
    bool IsEffectivelyBlockingPointer() const;

    // Combined values for any UI object: the groups on it and above it. With no group the
    // defaults (1, true, true) apply.
    static float AlphaFor(const GameObject& object);
    static bool IsInteractableFor(const GameObject& object);
    static bool IsBlockingPointerFor(const GameObject& object);
};

} // namespace Engine
