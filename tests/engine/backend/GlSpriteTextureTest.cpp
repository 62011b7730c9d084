#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/backend/gl/GlSpriteTexture.h"

using Engine::Backend::GlSpriteTexture;
using Pixels = std::vector<std::uint8_t>;

// The mip levels are made on the processor at upload; what they hold is what a picture drawn
// small looks like.
TEST(GlSpriteTexture, HalvedLevelsAverageByCoverage) {
    struct Case {
        const char* name;
        int width, height;
        Pixels pixels;
        Pixels expected;
    };
    const Case cases[] = {
        {"plain colours average", 2, 2, {0, 0, 0, 255, 200, 100, 40, 255, 0, 0, 0, 255, 200, 100, 40, 255},
         {100, 50, 20, 255}},
        // A transparent neighbour's black must not darken a red edge.
        {"transparent texels lend no colour", 2, 2, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255},
         {255, 0, 0, 128}},
        {"fully transparent keeps the plain mean", 2, 1, {100, 100, 100, 0, 200, 200, 200, 0}, {150, 150, 150, 0}},
        // An odd side repeats its last column: 3 wide halves to 1, from columns 0 and 1.
        {"odd width", 3, 1, {10, 10, 10, 255, 30, 30, 30, 255, 250, 250, 250, 255}, {20, 20, 20, 255}},
        {"one texel tall stays one tall", 4, 1,
         {0, 0, 0, 255, 100, 100, 100, 255, 200, 200, 200, 255, 250, 250, 250, 255},
         {50, 50, 50, 255, 225, 225, 225, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GlSpriteTexture::HalveLevel(c.pixels, c.width, c.height), c.expected);
    }
}
