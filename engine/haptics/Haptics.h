#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/FrameSystem.h"
#include "engine/haptics/HapticsService.h"

namespace Engine {

class World;

// The world's haptics: the current service (the recording null service by default; a back end
// installs its own) and an event that traces every request passed to it.
class Haptics : public FrameSystem {
public:
    explicit Haptics(World& world);

    HapticsService& Service() { return *service; }
    // Replaces the service; null restores a fresh null service.
    void SetService(std::unique_ptr<HapticsService> newService);

    // Passes the request to the service (which may still drop it if not forced).
    void Request(HapticKind kind, bool force = false);

    Event<HapticKind> onRequest;

private:
    std::unique_ptr<HapticsService> service;
};

} // namespace Engine
