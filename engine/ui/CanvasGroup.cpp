/*
 * Combines the canvas groups on an object and on its ancestors by walking up the parents afresh on
 * each call. The static queries fold one value per enabled group, starting from the neutral 1 or
 * true, and the member functions run the same queries from the group's own object.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace Engine {

namespace {

// One object may carry several groups: fn runs once for each enabled one, from the object upwards.
template <class F>
void ForEachGroupFrom(const GameObject* object, F&& fn) {
    for (const GameObject* o = object; o; o = o->Parent())
        for (auto& component : o->Components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->IsEnabled())
                fn(*group);
}

} // namespace

float CanvasGroup::AlphaFor(const GameObject& object) {
    float alpha = 1.0f;
    // A group at 0.5 inside another at 0.5 leaves 0.25.
    ForEachGroupFrom(&object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::IsInteractableFor(const GameObject& object) {
    bool result = true;
    ForEachGroupFrom(&object, [&](const CanvasGroup& g) { result = result && g.interactable; });
    return result;
}

bool CanvasGroup::IsBlockingPointerFor(const GameObject& object) {
    bool result = true;
    ForEachGroupFrom(&object, [&](const CanvasGroup& g) { result = result && g.blocksPointer; });
    return result;
}

// A disabled group does not count, not even for its own effective values.
float CanvasGroup::EffectiveAlpha() const { return AlphaFor(GetGameObject()); }
bool CanvasGroup::IsEffectivelyInteractable() const { return IsInteractableFor(GetGameObject()); }
bool CanvasGroup::IsEffectivelyBlockingPointer() const { return IsBlockingPointerFor(GetGameObject()); }

} // namespace Engine
