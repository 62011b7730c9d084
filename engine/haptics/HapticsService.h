#pragma once
#include <cstdint>

#include "engine/haptics/HapticKind.h"

namespace Engine {

// What a back end implements to make the device vibrate. The light impact can be tuned
// (strength and length), since it is the one players feel most often.
class HapticsService {
public:
    static constexpr int DefaultLightImpactAmplitude = 40;
    static constexpr std::int64_t DefaultLightImpactDuration = 20; // milliseconds

    virtual ~HapticsService() = default;

    // An unforced request may be dropped, e.g. when it comes too soon after the previous one;
    // a forced one is always played.
    virtual void Request(HapticKind kind, bool force = false) = 0;

    int LightImpactAmplitude() const { return lightImpactAmplitude; }
    std::int64_t LightImpactDuration() const { return lightImpactDuration; }
    // Values are passed on as given, as their range is the device's; a negative value is
    // refused with an error line and the previous one kept.
    virtual void SetLightImpactAmplitude(int amplitude);
    virtual void SetLightImpactDuration(std::int64_t milliseconds);

protected:
    int lightImpactAmplitude = DefaultLightImpactAmplitude;
    std::int64_t lightImpactDuration = DefaultLightImpactDuration;
};

} // namespace Engine
