/*
 * Plays haptic kinds on a controller by turning each into two motor strengths and a length.
 * Request asks RumbleFor for the values, then uses busyUntil to hold back overlapping rumbles.
 */
#include "engine/backend/sdl/SdlHaptics.h"

#include <algorithm>
#include <cmath>

namespace Engine::Backend {

SdlHaptics::SdlHaptics(SDL_GameController* controller) : controller(controller) {}

SdlHaptics::Rumble SdlHaptics::RumbleFor(HapticKind kind) const {
    switch (kind) {
    case HapticKind::LightImpact: {
        // An amplitude of 128 gives about 0.502, which Request scales to 32896 of 65535.
        const float strength = std::clamp(static_cast<float>(lightImpactAmplitude) / 255.0f, 0.0f, 1.0f);
        const auto length = static_cast<std::uint32_t>(std::clamp<std::int64_t>(lightImpactDuration, 0, 5000));
        return {0.0f, strength, length};
    }
    case HapticKind::Selection: return {0.0f, 0.25f, 15};
    case HapticKind::MediumImpact: return {0.35f, 0.6f, 40};
    case HapticKind::HeavyImpact: return {0.8f, 1.0f, 60};
    case HapticKind::Success: return {0.3f, 0.7f, 90};
    case HapticKind::Warning: return {0.6f, 0.6f, 140};
    case HapticKind::Failure: return {1.0f, 0.8f, 220};
    case HapticKind::None: break;
    }
    return {};
}

void SdlHaptics::Request(HapticKind kind, bool force) {
    const Rumble rumble = RumbleFor(kind);
    // None ends here, as does a light impact tuned to zero, even when forced.
    if (rumble.milliseconds == 0 || (rumble.low <= 0 && rumble.high <= 0)) return;
    const std::uint64_t now = SDL_GetTicks64();
    if (!force && now < busyUntil) return;
    auto motor = [](float strength) { return static_cast<Uint16>(std::lround(strength * 0xFFFF)); };
    // Only a started rumble sets the busy time: 90 ms begun at 1000 blocks unforced requests until
    // 1090.
    if (SDL_GameControllerRumble(controller, motor(rumble.low), motor(rumble.high), rumble.milliseconds) == 0)
        busyUntil = now + rumble.milliseconds;
}

} // namespace Engine::Backend
