/*
 * Initializes the publisher service from Awake, through the component's own world.
 */
#include "game/startup/TestClick.h"

#include "engine/core/World.h"
#include "engine/services/PublisherService.h"

namespace Sortwell {

void TestClick::Awake() { GetWorld().Service<Engine::PublisherService>().Initialize(); }

} // namespace Sortwell
