#pragma once

#include "engine/core/World.h"

namespace Sortwell {

// The demo scene: the game's screens without a board. A Demo component answers the level
// events in the board's place, and two buttons on the in-game overlay, ShowWinButton and
// ShowGameOverButton, bring up the win and game-over screens. Next level and retry reload it.
class DemoScene {
public:
    static constexpr const char* Name = "Demo";

    // Registers the demo scene with world.Service<Engine::SceneManager>().
    static void Register(Engine::World& world);
    // Builds the scene's objects into the world, as the scene load does (one build).
    static void Build(Engine::World& world);
};

} // namespace Sortwell
