#pragma once
#include "engine/core/World.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

// The shop panel (upgrades) and the item shop reached from it. Built under the canvas, hidden until the UI manager opens it.
class ShopScreen {
public:
    static void Build(Engine::World& world, Engine::GameObject& canvas, UISystems::UIManager& ui);
};

} // namespace Sortwell
