/*
 * Guards the two light impact settings: a negative value is logged and ignored, while zero and
 * above are stored with no upper limit.
 */
#include "engine/haptics/HapticsService.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

// With the default of 40 in place, passing -1 logs an error and leaves 40.
void HapticsService::SetLightImpactAmplitude(int amplitude) {
    if (amplitude < 0) {
        Log::Error("Haptics: light impact amplitude " + std::to_string(amplitude) + " is negative; keeping " +
                   std::to_string(lightImpactAmplitude));
        return;
    }
    lightImpactAmplitude = amplitude;
}

void HapticsService::SetLightImpactDuration(std::int64_t milliseconds) {
    if (milliseconds < 0) {
        Log::Error("Haptics: light impact duration " + std::to_string(milliseconds) + " ms is negative; keeping " +
                   std::to_string(lightImpactDuration) + " ms");
        return;
    }
    lightImpactDuration = milliseconds;
}

} // namespace Engine
