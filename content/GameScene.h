#pragma once
#include <memory>

#include "engine/core/World.h"
#include "game/level/LevelData.h"

namespace Sortwell {

// The game scene: camera, board anchors, game manager with every template and material table,
// interface screens, audio and vibration services, and the waiting slots. Each new level and
// each retry reloads it. Geometry: content/BoardLayout.md.
class GameScene {
public:
    static constexpr const char* Name = "Game";

    // Registers the game scene with world.Service<Engine::SceneManager>(); the board plays `levels`.
    static void Register(Engine::World& world, std::shared_ptr<const LevelsDatabase> levels);
    // Builds the scene's objects into the world, as the scene load does (one build).
    static void Build(Engine::World& world, std::shared_ptr<const LevelsDatabase> levels);
};

} // namespace Sortwell
