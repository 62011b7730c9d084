#pragma once
#include "engine/core/World.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

// The menu screen: title, play button, settings, coins.
class MenuScreen {
public:
    static void Build(Engine::World& world, Engine::GameObject& group, UISystems::UIManager& ui);
};

} // namespace Sortwell
