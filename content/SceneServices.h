#pragma once
#include "engine/core/World.h"

namespace Sortwell {

// The services every playable scene carries: the audio manager with the game's sound table and
// music, and the vibration manager.
class SceneServices {
public:
    static void Build(Engine::World& world);
};

} // namespace Sortwell
