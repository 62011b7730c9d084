#pragma once
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"

namespace Engine {

class VerticalLayoutGroup;
class World;

// Runs the enabled layout groups once a frame in the Late phase, outer groups before the
// groups inside them, so a child group lays out within the size its parent just gave it.
class LayoutSystem : public FrameSystem {
public:
    explicit LayoutSystem(World& world);

    void Add(VerticalLayoutGroup& group);
    void Remove(VerticalLayoutGroup& group);
    // Lays out every registered group now.
    void LayoutAll();

    void OnFrame(FramePhase phase) override;

private:
    std::vector<Ref<VerticalLayoutGroup>> groups;
};

} // namespace Engine
