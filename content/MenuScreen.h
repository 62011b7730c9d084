#pragma once
#include "engine/core/World.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

// The menu screen: three sliding pages (progress, the level column with the play button, the
// shop) under a tab bar, with the settings gear and the balance over all of them.
class MenuScreen {
public:
    static void Build(Engine::World& world, Engine::GameObject& group, UISystems::UIManager& ui);
};

} // namespace Sortwell
