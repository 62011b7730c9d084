#pragma once
#include <vector>

#include "engine/haptics/HapticsService.h"

namespace Engine {

// A service that never vibrates and never drops anything: it keeps every request, so tests
// and headless runs can see exactly what was asked for.
class NullHaptics : public HapticsService {
public:
    struct Received {
        HapticKind kind;
        bool IsForced;
    };

    void Request(HapticKind kind, bool force = false) override;

    const std::vector<Received>& Requests() const { return requests; }
    void Clear() { requests.clear(); }

private:
    std::vector<Received> requests;
};

} // namespace Engine
