#pragma once
#include "engine/core/World.h"
#include "game/ui/UIManager.h"

namespace Sortwell {

// The settings panel: the sound, music and vibration switches and the light-vibration tuning.
class SettingsScreen {
public:
    static void Build(Engine::World& world, Engine::GameObject& group, UISystems::UIManager& ui);
};

} // namespace Sortwell
