#pragma once

#include "engine/core/World.h"

namespace Sortwell {

// The scene the game opens on: a full-screen loading screen with a progress bar while the game
// scene loads behind it. It also creates the persistent holder that lives for the whole run.
class LoadingScene {
public:
    static constexpr const char* Name = "Loading";

    // Registers the loading scene with world.Service<Engine::SceneManager>(). The game scene
    // must be registered too (GameScene::Register); the loading screen moves on to it.
    static void Register(Engine::World& world);
};

} // namespace Sortwell
