// The demo scene in the real window: its buttons pressed through SDL's own event queue, and the
// capture pointer shown and hidden with the C key, read back from screenshots.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "VirtualDisplay.h"
#include "WindowTestFiles.h"
#include "engine/backend/sdl/PngImage.h"
#include "engine/store/SqliteStore.h"

namespace {

using Engine::Backend::PngImage;
namespace fs = std::filesystem;

// Near-white and near-black pixels in a box below and to the right of a pixel (PNG rows): the
// arrow hangs there from its tip, white inside a dark outline.
struct ArrowPixels {
    int light = 0;
    int dark = 0;
};
ArrowPixels CountArrowPixels(const PngImage& image, int x, int row) {
    ArrowPixels count;
    for (int y = row; y < std::min(image.height, row + 40); ++y)
        for (int px = x; px < std::min(image.width, x + 26); ++px) {
            const std::uint8_t* p = image.At(px, y);
            if (p[0] > 225 && p[1] > 225 && p[2] > 225) ++count.light;
            if (p[0] < 40 && p[1] < 40 && p[2] < 50) ++count.dark;
        }
    return count;
}

TEST(DemoWindowTest, WinButtonShowsTheWinScreenAndSavesAndKeyCTogglesThePointer) {
    VirtualDisplay display;
    ASSERT_TRUE(display.IsRunning()) << display.Problem();
    const fs::path dir = WindowTestFiles::Dir();
    const std::string shown = (dir / "demo-win-pointer.png").string();
    const std::string hidden = (dir / "demo-win-no-pointer.png").string();
    fs::remove(shown);
    fs::remove(hidden);
    const std::string prefs = WindowTestFiles::FreshPrefs("window-demo");

    // The demo comes in behind the loading screen, which is gone well before 4 s; C then shows
    // the pointer, the win button is pressed at 4.5 s, and C at 6 s hides the pointer again.
    GameProcess run = GameProcess::Run(
        {"--prefs", prefs, "--window", "540x960", "--frames", "100000", "--scene", "Demo", "--key", "4:C", "--click",
         "4.5:ShowWinButton", "--screenshot", shown, "--after", "5.7", "--key", "6:C", "--screenshot", hidden,
         "--after", "6.5"},
        display.Environment());
    ASSERT_FALSE(run.IsTimedOut) << run.errors;
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    nlohmann::json click;
    for (const std::string& line : run.Lines()) {
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.contains("click")) click = json;
    }
    ASSERT_TRUE(click.is_object() && click.contains("x")) << run.output;
    EXPECT_NE(run.errors.find("LoadLevel 1"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("AdvanceToNextLevel 1"), std::string::npos) << run.errors;

    PngImage withPointer;
    PngImage withoutPointer;
    std::string error;
    ASSERT_TRUE(PngImage::Read(shown, withPointer, error)) << error;
    ASSERT_TRUE(PngImage::Read(hidden, withoutPointer, error)) << error;
    const int x = static_cast<int>(click["x"].get<double>());
    const int row = withPointer.height - static_cast<int>(click["y"].get<double>());
    const ArrowPixels on = CountArrowPixels(withPointer, x, row);
    const ArrowPixels off = CountArrowPixels(withoutPointer, x, row);
    EXPECT_GT(on.light, 40) << "no white arrow hangs from the pointer";
    EXPECT_GT(on.dark, 20) << "the arrow has no dark outline";
    EXPECT_LT(off.light, 5) << "the pointer still shows after the second C";

    Engine::SqliteStore store(prefs);
    EXPECT_EQ(store.GetInt("LEVEL", 0), 1);
}

} // namespace
