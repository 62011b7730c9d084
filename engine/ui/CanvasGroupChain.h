#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

class CanvasGroup;
class GameObject;

// The canvas groups on one object (always the same one) and above it, remembered between frames. A control asks
// every frame whether its groups let it be pressed, and walking the parents and every
// component on them for that was a large part of an interface frame; the list is gathered
// again only after the hierarchy has changed (World::HierarchyVersion). The groups' own
// values (alpha, interactable, enabled) are read live.
class CanvasGroupChain {
public:
    CanvasGroupChain() = default;
    // A copy belongs to another object, so it gathers its own list.
    CanvasGroupChain(const CanvasGroupChain&) {}
    CanvasGroupChain& operator=(const CanvasGroupChain&) {
        IsGathered = false;
        return *this;
    }

    float Alpha(const GameObject& object) const;
    bool IsInteractable(const GameObject& object) const;
    bool IsBlockingPointer(const GameObject& object) const;

private:
    const std::vector<Ref<CanvasGroup>>& Groups(const GameObject& object) const;
    mutable std::vector<Ref<CanvasGroup>> groups;
    mutable std::uint64_t hierarchyVersion = 0;
    mutable bool IsGathered = false;
};

} // namespace Engine
