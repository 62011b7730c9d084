/*
 * Flips a one-way flag, so repeated start requests on one service log a single line.
 */
#include "engine/services/PublisherService.h"

#include "engine/core/Log.h"

namespace Engine {

PublisherService::PublisherService(World& /*world*/) {}

void PublisherService::Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    Log::Info("Publisher services started");
}

} // namespace Engine
