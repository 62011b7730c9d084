#pragma once
#include <cstdint>
#include <vector>

#include "engine/haptics/HapticsService.h"

namespace Engine::Backend {

// Vibration through the browser's vibrate call, on phones whose browser has one; elsewhere
// (desktop browsers, and phones whose browser leaves it out) every request is a quiet no-op.
// The call knows only lengths, so each kind is a length, and the light impact's tuned strength
// becomes a pulse pattern of that duty.
class WebHaptics : public HapticsService {
public:
    WebHaptics();

    void Request(HapticKind kind, bool force = false) override;

    bool CanVibrate() const { return canVibrate; }
    // The pattern a kind plays (on, off, on, ... in milliseconds); empty for none.
    std::vector<int> PatternFor(HapticKind kind) const;

private:
    bool canVibrate = false;
    double busyUntil = 0;
};

} // namespace Engine::Backend
