#pragma once
#include "engine/core/FrameSystem.h"

namespace Engine {

class World;

// The publisher's advertising and analytics hook-up. This build has no network side: setting
// up only notes (and logs) that the services were started, once per world.
class PublisherService : public FrameSystem {
public:
    explicit PublisherService(World& world);

    // Safe to call more than once; only the first call does anything.
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }

private:
    bool _isInitialized = false;
};

} // namespace Engine
