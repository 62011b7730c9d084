/*
 * Shows progress as nodes switched on over a matching backdrop. SetupProgress chooses the node
 * list that UpdateProgress then indexes, so setup comes first.
 */
#include "game/ui/ProgressUIManager.h"

#include <cstddef>

namespace UISystems {

namespace {
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(shown);
}
} // namespace

void ProgressUIManager::SetupProgress(int nodeCount) {
    for (const auto& backdrop : bgNots) SetShown(backdrop, false);
    const std::vector<Engine::Ref<Engine::GameObject>>* layouts[] = {&progressNode1, &progressNode2, &progressNode3};
    if (nodeCount >= 1 && nodeCount <= 3) {
        // Counts start at 1 and the arrays at 0: two nodes take progressNode2 and bgNots[1].
        progressNodes = *layouts[nodeCount - 1];
        const auto backdrop = static_cast<std::size_t>(nodeCount - 1);
        if (backdrop < bgNots.size()) SetShown(bgNots[backdrop], true);
    }
    for (const auto& node : progressNodes) SetShown(node, false);
    UpdateProgress(0);
}

void ProgressUIManager::UpdateProgress(int progressIndex) {
    // An index outside the layout in use is ignored, which also covers an empty layout.
    if (progressIndex < 0 || static_cast<std::size_t>(progressIndex) >= progressNodes.size()) return;
    SetShown(progressNodes[static_cast<std::size_t>(progressIndex)], true);
}

} // namespace UISystems
