/*
 * Renders one shipped level to a PNG through the render command, reads the picture back and
 * samples its pixels to tell a drawn board from a blank one. A second run, with an output path
 * that cannot be written, must fail with status 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "ToolProcess.h"
#include "content/ShippedLevels.h"
#include "engine/backend/sdl/PngImage.h"

using namespace LevelsKit;

// A picture of the starting board at the size asked for, with the board in it (many colours,
// not one cleared sheet), made without any display server.
TEST(RenderCommand, DrawsTheStartingBoardOffScreen) {
#ifdef SORTWELL_SANITIZED
    GTEST_SKIP() << "the GL driver is not built for the sanitizers";
#endif
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "sortwell-levels-render.png";
    // A picture left by an earlier run must not stand in for this one.
    std::filesystem::remove(out);
    const Output output = RunLevels({"render", Sortwell::ShippedLevels::DefaultPath().string(), "--level", "5", "--out",
                                     out.string(), "--screen", "540x960"});
    ASSERT_EQ(output.status, 0) << output.text;
    Engine::Backend::PngImage image;
    std::string error;
    ASSERT_TRUE(Engine::Backend::PngImage::Read(out.string(), image, error)) << error;
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    std::set<unsigned> colours;
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 7) {
            const std::uint8_t* p = image.At(x, y);
            // Keeps the top four bits of each channel, so AB CD EF becomes ACE and slight shading
            // differences do not count as new colours.
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        }
    EXPECT_GT(colours.size(), 20u);

    const Output missing = RunLevels({"render", Sortwell::ShippedLevels::DefaultPath().string(), "--level", "5", "--out",
                                      "/no/such/folder/board.png"});
    EXPECT_EQ(missing.status, 1) << missing.text;
}
