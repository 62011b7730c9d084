#pragma once
#include <cstdint>

#include <SDL.h>

#include "engine/haptics/HapticsService.h"

namespace Engine::Backend {

// Haptics through a game controller's rumble motors. The controller is owned by the platform,
// which swaps this service out before closing it.
class SdlHaptics : public HapticsService {
public:
    // Motor strengths (0 to 1) and length of one haptic on a controller.
    struct Rumble {
        float low = 0;  // the heavy, low-frequency motor
        float high = 0; // the light, high-frequency motor
        std::uint32_t milliseconds = 0;
    };

    explicit SdlHaptics(SDL_GameController* controller);

    // An unforced request while the previous rumble is still running is dropped, so a burst
    // of presses reads as separate taps instead of one long buzz.
    void Request(HapticKind kind, bool force = false) override;

    // What a kind feels like; the light impact follows its tunables, its amplitude read on the
    // phone scale of 1 to 255.
    Rumble RumbleFor(HapticKind kind) const;

private:
    SDL_GameController* controller;
    std::uint64_t busyUntil = 0;
};

} // namespace Engine::Backend
