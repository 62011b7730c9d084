/*
 * Checks the path of a haptic request: Haptics announces it through onRequest and passes it to the
 * installed service, which may play or drop it. A world starts with a NullHaptics that records
 * requests, and the tests read that record or put a service of their own in its place. The rest
 * covers the light impact settings and the names of the kinds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "engine/haptics/NullHaptics.h"

using namespace Engine;

namespace {

// A service that drops unforced requests that follow one another, as a device would.
class ThrottlingHaptics : public HapticsService {
public:
    // The first request gets through even when unforced; from then on just forced ones do. No
    // clock is involved, so the outcome does not depend on timing.
    void Request(HapticKind kind, bool force = false) override {
        if (!force && HasPlayed) return;
        HasPlayed = true;
        played.push_back(kind);
    }
    bool HasPlayed = false;
    std::vector<HapticKind> played;
};

TEST(Haptics, EveryRequestReachesTheRecordingServiceAndTheTrace) {
    World world;
    Haptics& haptics = world.Service<Haptics>();
    std::vector<HapticKind> traced;
    haptics.onRequest.Add([&](HapticKind kind) { traced.push_back(kind); });

    haptics.Request(HapticKind::LightImpact);
    haptics.Request(HapticKind::LightImpact);
    haptics.Request(HapticKind::Failure, true);

    // The cast holds because no other service has been installed in this world. The record is a
    // reference into that service and must not be used after it is replaced.
    auto& recorded = static_cast<NullHaptics&>(haptics.Service()).Requests();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[1].kind, HapticKind::LightImpact);
    EXPECT_FALSE(recorded[1].IsForced);
    EXPECT_EQ(recorded[2].kind, HapticKind::Failure);
    EXPECT_TRUE(recorded[2].IsForced);
    EXPECT_EQ(traced, (std::vector<HapticKind>{HapticKind::LightImpact, HapticKind::LightImpact, HapticKind::Failure}));
}

TEST(Haptics, AnInstalledServiceDecidesWhatToDropButEveryRequestIsTraced) {
    World world;
    Haptics& haptics = world.Service<Haptics>();
    auto service = std::make_unique<ThrottlingHaptics>();
    // Taken before the move below, which empties the unique_ptr and gives Haptics the ownership.
    // The object itself stays where it is, so the reference remains good while the service is
    // installed.
    ThrottlingHaptics& device = *service;
    haptics.SetService(std::move(service));
    int traced = 0;
    haptics.onRequest.Add([&](HapticKind) { ++traced; });

    haptics.Request(HapticKind::Selection);
    haptics.Request(HapticKind::MediumImpact);
    haptics.Request(HapticKind::Success, true);
    // Selection came first and Success was forced; MediumImpact was neither, so the service
    // dropped it.
    EXPECT_EQ(device.played, (std::vector<HapticKind>{HapticKind::Selection, HapticKind::Success}));
    // The trace is raised whatever the service decides, so the dropped request is counted as well.
    EXPECT_EQ(traced, 3);

    // Null does not leave Haptics without a service: it goes back to a recording NullHaptics. Its
    // record starts empty, so the Warning below is its single entry.
    haptics.SetService(nullptr);
    haptics.Request(HapticKind::Warning);
    EXPECT_EQ(static_cast<NullHaptics&>(haptics.Service()).Requests().size(), 1u);
}

TEST(Haptics, LightImpactTuningKeepsValuesAndRefusesNegativeOnes) {
    NullHaptics service;
    EXPECT_EQ(service.LightImpactAmplitude(), HapticsService::DefaultLightImpactAmplitude);
    EXPECT_EQ(service.LightImpactDuration(), HapticsService::DefaultLightImpactDuration);

    service.SetLightImpactAmplitude(120);
    service.SetLightImpactDuration(5'000'000'000LL); // wider than 32 bits
    EXPECT_EQ(service.LightImpactAmplitude(), 120);
    EXPECT_EQ(service.LightImpactDuration(), 5'000'000'000LL);

    LogCapture log;
    // A negative value is logged and otherwise ignored. The earlier setting stays, and is neither
    // clamped to 0 nor put back to the default.
    service.SetLightImpactAmplitude(-1);
    service.SetLightImpactDuration(-30);
    EXPECT_EQ(service.LightImpactAmplitude(), 120);
    EXPECT_EQ(service.LightImpactDuration(), 5'000'000'000LL);
    EXPECT_EQ(log.Count("light impact amplitude -1"), 1);
    EXPECT_EQ(log.Count("light impact duration -30"), 1);
}

TEST(HapticKind, NamesAreTheSpellingTracesUse) {
    std::vector<std::pair<HapticKind, std::string>> table{
        {HapticKind::Selection, "selection"}, {HapticKind::Success, "success"},  {HapticKind::Warning, "warning"},
        {HapticKind::Failure, "failure"},     {HapticKind::LightImpact, "light"}, {HapticKind::MediumImpact, "medium"},
        {HapticKind::HeavyImpact, "heavy"},   {HapticKind::None, "none"}};
    // The names are not always the enumerator's: LightImpact is just "light". Changing one would
    // change the traces that use it.
    for (auto& [kind, name] : table) EXPECT_EQ(HapticKindName(kind), name);
}

} // namespace
