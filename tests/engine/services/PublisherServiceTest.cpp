/*
 * Checks that a world's publisher service stays uninitialised until Initialize is called, and that
 * a second call changes nothing and logs nothing more.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/services/PublisherService.h"

using namespace Engine;

TEST(PublisherService, StartsOnceAndSaysSoOnce) {
    World world;
    // Capturing starts before the service is fetched, so a line logged while fetching it would
    // break the count of one.
    LogCapture log;
    PublisherService& publisher = world.Service<PublisherService>();
    EXPECT_FALSE(publisher.IsInitialized());
    publisher.Initialize();
    publisher.Initialize();
    EXPECT_TRUE(publisher.IsInitialized());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "Publisher services started");
}
