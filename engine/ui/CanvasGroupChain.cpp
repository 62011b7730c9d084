/*
 * Answers the same questions as the static queries of CanvasGroup, but from a list of groups that
 * is kept until the world's hierarchy version changes. Each query fetches the list through Groups
 * and skips entries that are gone or disabled.
 */
#include "engine/ui/CanvasGroupChain.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

const std::vector<Ref<CanvasGroup>>& CanvasGroupChain::Groups(const GameObject& object) const {
    const std::uint64_t version = object.GetWorld().HierarchyVersion();
    // The flag is needed besides the version, since the initial 0 could equal the world's own
    // number and pass an empty list off as gathered.
    if (!IsGathered || hierarchyVersion != version) {
        // Disabled groups are gathered too, and the queries leave them out for as long as they
        // stay disabled.
        groups.clear();
        for (const GameObject* o = &object; o; o = o->Parent())
            for (auto& component : o->Components())
                if (auto* group = dynamic_cast<CanvasGroup*>(component.get())) groups.emplace_back(group);
        hierarchyVersion = version;
        IsGathered = true;
    }
    return groups;
}

float CanvasGroupChain::Alpha(const GameObject& object) const {
    float alpha = 1.0f;
    for (const Ref<CanvasGroup>& group : Groups(object))
        if (group && group->IsEnabled()) alpha *= group->alpha;
    return alpha;
}

bool CanvasGroupChain::IsInteractable(const GameObject& object) const {
    for (const Ref<CanvasGroup>& group : Groups(object))
        if (group && group->IsEnabled() && !group->interactable) return false;
    return true;
}

bool CanvasGroupChain::IsBlockingPointer(const GameObject& object) const {
    for (const Ref<CanvasGroup>& group : Groups(object))
        if (group && group->IsEnabled() && !group->blocksPointer) return false;
    return true;
}

} // namespace Engine
