/*
 * Checks the shape distances, the painter that turns a distance function into a soft-edged sprite,
 * and the keeping of finished pictures under a name. The painter's tests hand it a small distance
 * function and then read single pixels back through PixelOf(). Painting is put off until the
 * pixels are asked for, so the order of reads matters in the disc test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/PictureKit.h"

using Sortwell::PictureKit;

namespace {

// Pixels are stored row by row, four bytes each: in a sprite 32 wide, (16, 16) begins at byte (16
// * 32 + 16) * 4 = 2112. Bytes from 0 to 255 become values from 0 to 1. Coordinates are not
// checked against the size.
glm::vec4 PixelOf(const Engine::Sprite& sprite, int x, int y) {
    const size_t at = static_cast<size_t>((y * sprite.width + x) * 4);
    const std::vector<std::uint8_t>& pixels = sprite.Pixels();
    return glm::vec4(pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]) / 255.0f;
}

TEST(PictureKitTest, DistancesAreNegativeInsideZeroOnTheEdgeAndGrowOutside) {
    struct Case {
        const char* name;
        float inside, edge, outside;
    };
    const glm::vec2 c{10.0f, 10.0f};
    // Each row measures one shape from three points. In the concave outline, the outside point (8,
    // 3) sits in the notch of the L: within its bounding box, yet 3 away from the nearest edge.
    const std::vector<Case> cases{
        {"circle", PictureKit::Circle(c, c, 5.0f), PictureKit::Circle({15.0f, 10.0f}, c, 5.0f),
         PictureKit::Circle({18.0f, 10.0f}, c, 5.0f)},
        {"ellipse", PictureKit::Ellipse(c, c, {6.0f, 3.0f}), PictureKit::Ellipse({16.0f, 10.0f}, c, {6.0f, 3.0f}),
         PictureKit::Ellipse({10.0f, 15.0f}, c, {6.0f, 3.0f})},
        {"rounded box", PictureKit::Box(c, c, {4.0f, 2.0f}, 1.0f), PictureKit::Box({14.0f, 10.0f}, c, {4.0f, 2.0f}, 1.0f),
         PictureKit::Box({10.0f, 14.0f}, c, {4.0f, 2.0f}, 1.0f)},
        {"capsule", PictureKit::Capsule({5.0f, 10.0f}, {0.0f, 10.0f}, {10.0f, 10.0f}, 2.0f),
         PictureKit::Capsule({12.0f, 10.0f}, {0.0f, 10.0f}, {10.0f, 10.0f}, 2.0f),
         PictureKit::Capsule({5.0f, 14.0f}, {0.0f, 10.0f}, {10.0f, 10.0f}, 2.0f)},
        {"convex", PictureKit::Convex({5.0f, 5.0f}, {{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}}),
         PictureKit::Convex({10.0f, 5.0f}, {{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}}),
         PictureKit::Convex({13.0f, 5.0f}, {{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}})},
        {"outline, concave", PictureKit::Outline({2.0f, 8.0f}, {{0, 0}, {4, 0}, {4, 6}, {10, 6}, {10, 10}, {0, 10}}),
         PictureKit::Outline({4.0f, 3.0f}, {{0, 0}, {4, 0}, {4, 6}, {10, 6}, {10, 10}, {0, 10}}),
         PictureKit::Outline({8.0f, 3.0f}, {{0, 0}, {4, 0}, {4, 6}, {10, 6}, {10, 10}, {0, 10}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.inside, 0.0f);
        // The limits test sign and growth more than exact distance: an edge may be off by 0.05,
        // and points 2 or 3 units outside need to give just over 0.5.
        EXPECT_NEAR(c.edge, 0.0f, 0.05f);
        EXPECT_GT(c.outside, 0.5f);
    }
}

// A disc painted with several samples: solid in the middle, clear in the corners, soft (and
// still white, not darkened) on its edge.
TEST(PictureKitTest, PaintingSoftensOnlyTheEdges) {
    // With centre 16 and radius 11.5 the disc's edge crosses the middle row at about 4.5 and 27.5,
    // part-way through a pixel, so some of that pixel's samples fall inside and some outside.
    const auto sprite = PictureKit::PaintShape("Disc", 32, 32, 4, [](glm::vec2 p) { return PictureKit::Circle(p, {16, 16}, 11.5f); });
    // The raw field has to be read before the first call of Pixels(), since that call does the
    // painting.
    EXPECT_TRUE(sprite->pixels.empty() && sprite->HasPicture()) << "painted when first drawn, not when made";
    ASSERT_EQ(sprite->Pixels().size(), 32u * 32u * 4u);
    EXPECT_EQ(PixelOf(*sprite, 16, 16), glm::vec4(1.0f));
    EXPECT_EQ(PixelOf(*sprite, 0, 0).a, 0.0f);
    int soft = 0;
    for (int x = 0; x < 32; ++x) {
        const glm::vec4 p = PixelOf(*sprite, x, 16);
        if (p.a > 0.0f && p.a < 1.0f) {
            ++soft;
            // Softness must come from alpha alone. An edge blended with a dark background would
            // have colour values below 1 and fail this exact comparison.
            EXPECT_EQ(glm::vec3(p), glm::vec3(1.0f)) << x;
        }
    }
    EXPECT_GE(soft, 2) << "both edges of the row are smoothed";
}

TEST(PictureKitTest, AKeptPictureIsPaintedOnce) {
    int paints = 0;
    // Counts how often the maker is called, not when pixels are painted. A second request under
    // the same name must return the same sprite without calling it again.
    const auto paint = [&] {
        ++paints;
        return PictureKit::PaintShape("Dot", 4, 4, 1, [](glm::vec2 p) { return PictureKit::Circle(p, {2, 2}, 1.5f); });
    };
    const auto first = PictureKit::Kept("PictureKitTest.Dot", paint);
    const auto second = PictureKit::Kept("PictureKitTest.Dot", paint);
    EXPECT_EQ(first, second);
    EXPECT_EQ(paints, 1);
}

} // namespace
