// A player's tour of every screen in the real window, pressed through SDL's own event queue:
// the menu's pages, the upgrade panel and a purchase, the item collection and a random unlock,
// the settings switches, and a first launch's tutorial. Each screen is kept as a screenshot in
// build/window-screenshots/ (screen-*.png); the test checks that each press landed on its
// button, that each screen looks different from the one before, and what the store kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "GameProcess.h"
#include "VirtualDisplay.h"
#include "WindowTestFiles.h"
#include "engine/backend/sdl/PngImage.h"
#include "engine/store/SqliteStore.h"

namespace {

using Engine::Backend::PngImage;
namespace fs = std::filesystem;

// Share of pixels that differ clearly between two pictures of one size.
double ChangedShare(const PngImage& a, const PngImage& b) {
    if (a.width != b.width || a.height != b.height) return 1.0;
    long changed = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++changed;
        }
    return static_cast<double>(changed) / (static_cast<double>(a.width) * a.height);
}

struct Shot {
    std::string name;
    double after;
};

class ScreensWindowTest : public ::testing::Test {
protected:
    // Runs the game with the presses and screenshots, and checks every press found its button.
    GameProcess Tour(const std::string& prefs, const std::vector<std::pair<double, std::string>>& clicks,
                     const std::vector<Shot>& shots) {
        std::vector<std::string> args = {"--prefs", prefs, "--window", "540x960", "--frames", "100000"};
        for (const auto& [time, name] : clicks) {
            args.push_back("--click");
            args.push_back(std::to_string(time) + ":" + name);
        }
        for (const Shot& shot : shots) {
            const std::string path = (WindowTestFiles::Dir() / ("screen-" + shot.name + ".png")).string();
            fs::remove(path);
            args.insert(args.end(), {"--screenshot", path, "--after", std::to_string(shot.after)});
        }
        GameProcess run = GameProcess::Run(args, display.Environment());
        EXPECT_FALSE(run.IsTimedOut) << run.errors;
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        int landed = 0;
        for (const std::string& line : run.Lines()) {
            auto json = nlohmann::json::parse(line, nullptr, false);
            if (!json.is_object() || !json.contains("click")) continue;
            EXPECT_FALSE(json.contains("missing")) << line;
            ++landed;
        }
        EXPECT_EQ(landed, static_cast<int>(clicks.size())) << run.output;
        return run;
    }

    PngImage Read(const std::string& name) {
        PngImage image;
        std::string error;
        EXPECT_TRUE(PngImage::Read((WindowTestFiles::Dir() / ("screen-" + name + ".png")).string(), image, error))
            << name << ": " << error;
        return image;
    }

    // Each screenshot of the list differs clearly from the one before it.
    void ExpectEachChanges(const std::vector<Shot>& shots) {
        for (size_t i = 1; i < shots.size(); ++i) {
            const PngImage before = Read(shots[i - 1].name);
            const PngImage after = Read(shots[i].name);
            EXPECT_GT(ChangedShare(before, after), 0.0005) << shots[i - 1].name << " -> " << shots[i].name;
        }
    }

    VirtualDisplay display;
};

TEST_F(ScreensWindowTest, MenuShopAndSettingsAsAPlayerPressesThem) {
    ASSERT_TRUE(display.IsRunning()) << display.Problem();
    const std::string prefs = WindowTestFiles::FreshPrefs("window-screens");
    {
        // A later launch (the menu comes first) with coins to spend.
        Engine::SqliteStore store(prefs);
        store.SetInt("First", 1);
        store.SetInt("COINS", 100);
        store.Flush();
    }
    const std::vector<Shot> shots = {
        {"menu", 4.5},          {"menu-progress", 6.0}, {"menu-shop", 7.5},        {"upgrades", 9.0},
        {"upgrades-bought", 10.5}, {"collection", 12.0}, {"collection-won", 16.5}, {"settings", 18.5},
        {"settings-off", 21.0},  {"menu-again", 22.5},  {"game", 24.5},
    };
    Tour(prefs,
         {{5.0, "TabButton0"},
          {6.5, "TabButton2"},
          {8.0, "MenuShopButton"},
          {9.5, "UpgradeHpButton"},
          {11.0, "ItemShopButton"},
          {12.5, "UnlockRandomButton"},
          {17.0, "CloseItemShopButton"},
          {17.5, "MenuSettingsButton"},
          {19.0, "MusicOnButton"},
          {19.5, "SoundOnButton"},
          {20.0, "VibrationOnButton"},
          {21.5, "CloseSettingsButton"},
          {23.0, "PlayButton"}},
         shots);
    ExpectEachChanges(shots);

    Engine::SqliteStore store(prefs);
    // 25.9 for the health upgrade is charged as 25, then 10 for the unlock.
    EXPECT_EQ(store.GetInt("COINS", -1), 65);
    EXPECT_EQ(store.GetInt("LEVELHp", -1), 1);
    int won = 0;
    for (int item = 1; item < 12; ++item) won += store.GetInt("ITEMUNLOCKED" + std::to_string(item), 0) == 1;
    EXPECT_EQ(won, 1);
    EXPECT_EQ(store.GetInt("MUSICS", -1), 0);
    EXPECT_EQ(store.GetInt("SOUNDS", -1), 0);
    EXPECT_EQ(store.GetInt("VIBRATION", -1), 0);
}

TEST_F(ScreensWindowTest, FirstLaunchShowsTheFirstTutorialStepUntilItIsClosed) {
    ASSERT_TRUE(display.IsRunning()) << display.Problem();
    const std::string prefs = WindowTestFiles::FreshPrefs("window-tutorial");
    const std::vector<Shot> shots = {{"tutorial", 4.5}, {"level1", 6.0}};
    Tour(prefs, {{5.0, "CloseTutorialButton"}}, shots);
    ExpectEachChanges(shots);
}

} // namespace
