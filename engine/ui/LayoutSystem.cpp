/*
 * Keeps a list of registered layout groups and runs them in the Late phase by their depth in the
 * hierarchy. LayoutAll collects the active groups with their depths, sorts them, and checks each
 * again through its Ref before laying it out, in case an earlier Layout removed or disabled it.
 */
#include "engine/ui/LayoutSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine {

namespace {

// An object without a parent has depth 0, its grandchild 2.
int Depth(const GameObject& object) {
    int depth = 0;
    for (const GameObject* p = object.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

} // namespace

LayoutSystem::LayoutSystem(World&) {}

void LayoutSystem::Add(VerticalLayoutGroup& group) {
    if (std::find(groups.begin(), groups.end(), &group) == groups.end()) groups.emplace_back(group);
}

void LayoutSystem::Remove(VerticalLayoutGroup& group) {
    std::erase_if(groups, [&](const Ref<VerticalLayoutGroup>& g) { return !g || g.Get() == &group; });
}

void LayoutSystem::LayoutAll() {
    std::vector<std::pair<int, Ref<VerticalLayoutGroup>>> ordered;
    for (const auto& g : groups)
        if (VerticalLayoutGroup* group = g.Get(); group && group->IsActiveAndEnabled())
            ordered.emplace_back(Depth(group->GetGameObject()), g);
    // Only the depth is compared, and the stable sort leaves groups of equal depth in registration
    // order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : ordered)
        if (VerticalLayoutGroup* group = entry.second.Get(); group && group->IsActiveAndEnabled()) group->Layout();
}

void LayoutSystem::OnFrame(FramePhase phase) {
    if (phase == FramePhase::Late) LayoutAll();
}

} // namespace Engine
