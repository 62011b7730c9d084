#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace UISystems {

// A segmented progress display: one of three layouts (1, 2 or 3 nodes, each on its own
// backdrop) whose nodes light up one by one.
class ProgressUIManager : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::GameObject>> bgNots; // backdrops for 1, 2 and 3 nodes
    std::vector<Engine::Ref<Engine::GameObject>> progressNode1;
    std::vector<Engine::Ref<Engine::GameObject>> progressNode2;
    std::vector<Engine::Ref<Engine::GameObject>> progressNode3;
    // The nodes of the layout in use.
    std::vector<Engine::Ref<Engine::GameObject>> progressNodes;

    // Picks the layout for 1, 2 or 3 nodes with every node dark but the first. Any other count
    // keeps the layout in use and shows no backdrop.
    void SetupProgress(int nodeCount);
    // Lights one node; nodes lit before stay lit.
    void UpdateProgress(int progressIndex);
};

} // namespace UISystems
