/*
 * Checks that fed input is handed out by frames: events wait until the next world step, and a
 * press and its release are spread over separate frames. Game code that looks once a frame
 * therefore misses no click, however short.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace Engine;

TEST(Input, APressIsSeenInExactlyOneFrameEvenWhenReleasedAtOnce) {
    World world;
    Input& input = world.Service<Input>();
    input.FeedPointerDown({100, 200});
    // Both events arrive before the step, yet the first frame must show the pointer as held; the
    // release is kept for the second.
    input.FeedPointerUp({100, 200});
    input.FeedKeyDown(Key::A);
    world.Step(1.0f / 60);
    EXPECT_TRUE(input.IsPointerPressed());
    EXPECT_TRUE(input.IsPointerHeld());
    EXPECT_FALSE(input.IsPointerReleased());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(100, 200));
    EXPECT_TRUE(input.IsKeyPressed(Key::A));
    world.Step(1.0f / 60);
    EXPECT_FALSE(input.IsPointerPressed());
    EXPECT_FALSE(input.IsPointerHeld());
    EXPECT_TRUE(input.IsPointerReleased());
    EXPECT_FALSE(input.IsKeyPressed(Key::A));
    world.Step(1.0f / 60);
    EXPECT_FALSE(input.IsPointerReleased());
}

TEST(Input, TwoPressesInOneFrameAreDeliveredInTwoFrames) {
    World world;
    Input& input = world.Service<Input>();
    for (int i = 0; i < 2; ++i) {
        input.FeedPointerDown({float(i), 0});
        input.FeedPointerUp({float(i), 0});
    }
    int presses = 0;
    // With one frame for a press and one for its release, two clicks need at most four frames. Six
    // leave room to catch a press that is counted twice.
    for (int f = 0; f < 6; ++f) {
        world.Step(1.0f / 60);
        presses += input.IsPointerPressed() ? 1 : 0;
    }
    EXPECT_EQ(presses, 2);
}
