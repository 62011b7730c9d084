/*
 * Forwards each request to the current service, then raises the event; service is never left null,
 * since a null argument is replaced by a NullHaptics.
 */
#include "engine/haptics/Haptics.h"

#include <utility>

#include "engine/haptics/NullHaptics.h"

namespace Engine {

Haptics::Haptics(World& /*world*/) : service(std::make_unique<NullHaptics>()) {}

void Haptics::SetService(std::unique_ptr<HapticsService> newService) {
    service = newService ? std::move(newService) : std::make_unique<NullHaptics>();
}

void Haptics::Request(HapticKind kind, bool force) {
    service->Request(kind, force);
    // Raised even if the service dropped the request.
    onRequest.Raise(kind);
}

} // namespace Engine
