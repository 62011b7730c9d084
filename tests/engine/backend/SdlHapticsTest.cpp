/*
 * Checks how kinds of haptic feedback turn into rumble strength and length. The haptics object is
 * built with a null controller, so the numbers can be checked with no hardware.
 */
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlHaptics.h"

namespace {

using Engine::HapticKind;
using Engine::Backend::SdlHaptics;

TEST(SdlHapticsTest, LightImpactFollowsItsTunables) {
    SdlHaptics haptics(nullptr);
    haptics.SetLightImpactAmplitude(255);
    haptics.SetLightImpactDuration(35);
    SdlHaptics::Rumble rumble = haptics.RumbleFor(HapticKind::LightImpact);
    EXPECT_FLOAT_EQ(rumble.high, 1.0f);
    EXPECT_EQ(rumble.milliseconds, 35u);
    // Amplitudes run up to 255 for full strength, so 51 gives 51 / 255 = 0.2.
    haptics.SetLightImpactAmplitude(51);
    EXPECT_NEAR(haptics.RumbleFor(HapticKind::LightImpact).high, 0.2f, 1e-6f);
    haptics.SetLightImpactAmplitude(1000); // beyond the motor: full strength, not more
    EXPECT_FLOAT_EQ(haptics.RumbleFor(HapticKind::LightImpact).high, 1.0f);
}

TEST(SdlHapticsTest, KindsRiseInStrengthAndNoneIsNothing) {
    SdlHaptics haptics(nullptr);
    // Adding both motors gives one number to compare, whichever motor a kind uses.
    auto strength = [&](HapticKind kind) {
        auto r = haptics.RumbleFor(kind);
        return r.low + r.high;
    };
    // Together with the next line this fixes the order Selection, MediumImpact, HeavyImpact from
    // weakest to strongest.
    EXPECT_LT(strength(HapticKind::MediumImpact), strength(HapticKind::HeavyImpact));
    EXPECT_LT(strength(HapticKind::Selection), strength(HapticKind::MediumImpact));
    EXPECT_EQ(haptics.RumbleFor(HapticKind::None).milliseconds, 0u);
    haptics.Request(HapticKind::None); // nothing to play, and no controller is touched
}

} // namespace
