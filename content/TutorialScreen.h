#pragma once
#include "engine/core/World.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

// The tutorial overlay: the steps that point at what to press, and the control that dismisses them.
class TutorialScreen {
public:
    static void Build(Engine::World& world, Engine::GameObject& group, UISystems::UIManager& ui);
};

} // namespace Sortwell
