// The real game in a window on a private X server (Mesa's software renderer): start-up, a
// press through SDL's own event queue, and what ends up on screen, read back from screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "VirtualDisplay.h"
#include "WindowTestFiles.h"
#include "content/Palette.h"
#include "engine/backend/sdl/PngImage.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/World.h"
#include "engine/store/StoreService.h"
#include "engine/store/SqliteStore.h"

namespace {

using Engine::Backend::PngImage;
namespace fs = std::filesystem;

struct Hsv {
    float h = 0; // degrees
    float s = 0;
    float v = 0;
};

Hsv ToHsv(float r, float g, float b) {
    const float hi = std::max({r, g, b});
    const float lo = std::min({r, g, b});
    const float d = hi - lo;
    Hsv out{0, hi > 0 ? d / hi : 0, hi};
    if (d <= 0) return out;
    if (hi == r) out.h = 60.0f * std::fmod((g - b) / d, 6.0f);
    else if (hi == g) out.h = 60.0f * ((b - r) / d + 2.0f);
    else out.h = 60.0f * ((r - g) / d + 4.0f);
    if (out.h < 0) out.h += 360.0f;
    return out;
}

float HueDistance(float a, float b) {
    const float d = std::fabs(a - b);
    return std::min(d, 360.0f - d);
}

// A screen rectangle in PNG rows (top-down).
struct Area {
    int x0, y0, x1, y1;
};

// Pixels of each cup colour in the area. Light and shade change how bright a face is, not its
// hue, so a pixel counts for the colour whose hue it carries, when it is clearly coloured.
std::vector<int> CupColourCounts(const PngImage& image, Area area) {
    const auto& materials = Sortwell::Palette::CupMaterials();
    std::vector<Hsv> colours;
    for (size_t i = 0; i + 1 < materials.size(); ++i) // the last is the neutral grey of "none"
        colours.push_back(ToHsv(materials[i]->color.r, materials[i]->color.g, materials[i]->color.b));
    std::vector<int> counts(colours.size(), 0);
    for (int y = std::max(0, area.y0); y < std::min(image.height, area.y1); ++y)
        for (int x = std::max(0, area.x0); x < std::min(image.width, area.x1); ++x) {
            const std::uint8_t* p = image.At(x, y);
            const Hsv hsv = ToHsv(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
            if (hsv.s < 0.35f || hsv.v < 0.2f) continue;
            int best = -1;
            float bestDistance = 12.0f;
            for (size_t c = 0; c < colours.size(); ++c) {
                const float d = HueDistance(hsv.h, colours[c].h);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<int>(c);
                }
            }
            if (best >= 0) ++counts[static_cast<size_t>(best)];
        }
    return counts;
}

// Share of the area's pixels that changed visibly between two frames.
double ChangedShare(const PngImage& a, const PngImage& b, Area area) {
    int changed = 0;
    int total = 0;
    for (int y = std::max(0, area.y0); y < std::min(a.height, area.y1); ++y)
        for (int x = std::max(0, area.x0); x < std::min(a.width, area.x1); ++x) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(p[c]) - int(q[c])));
            changed += d > 40;
            ++total;
        }
    return total ? static_cast<double>(changed) / total : 0.0;
}

class WindowGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.IsRunning()) GTEST_FAIL() << display.Problem();
    }
    // The game on the private display, without a sound card (one log line, then silence).
    GameProcess Play(const std::vector<std::string>& args, double terminateAfterSeconds = -1) {
        return GameProcess::Run(args, display.Environment(),
                                90, terminateAfterSeconds);
    }
    VirtualDisplay display;
};

TEST_F(WindowGameTest, PressingABeltArrowMovesItsCupsOnScreenAndProgressIsSaved) {
    const fs::path dir = WindowTestFiles::Dir();
    const std::string before = (dir / "before-press.png").string();
    const std::string after = (dir / "after-press.png").string();
    fs::remove(before);
    fs::remove(after);
    const std::string prefs = WindowTestFiles::FreshPrefs("window-play");

    // A first launch goes into level 1 behind the loading screen, and its tutorial card covers
    // the board until it is closed; the press after that is the one that sends cups. With
    // --frames every frame is 1/60 s of game time, so a busy machine draws the same moments,
    // only later; the run ends at its last screenshot.
    GameProcess run = Play({"--prefs", prefs, "--window", "540x960", "--frames", "100000", "--click", "5:CloseTutorialButton",
                            "--screenshot", before, "--after", "6", "--tap", "6.5:belt=0", "--screenshot", after,
                            "--after", "8.5"});
    ASSERT_FALSE(run.IsTimedOut) << run.errors;
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    std::vector<nlohmann::json> presses;
    for (const std::string& line : run.Lines()) {
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && (json.contains("tap") || json.contains("click"))) presses.push_back(json);
    }
    ASSERT_EQ(presses.size(), 2u) << run.output;
    ASSERT_TRUE(presses[1].contains("x")) << presses[1].dump();

    PngImage first;
    PngImage second;
    std::string error;
    ASSERT_TRUE(PngImage::Read(before, first, error)) << error;
    ASSERT_TRUE(PngImage::Read(after, second, error)) << error;
    ASSERT_EQ(first.width, 540);
    ASSERT_EQ(first.height, 960);

    // The belt runs up the screen from its arrow: a column over the arrow, in PNG rows.
    const int arrowX = static_cast<int>(presses[1]["x"].get<double>());
    const int arrowRow = first.height - static_cast<int>(presses[1]["y"].get<double>());
    // Stopping short of the arrow itself, whose marker is yellow like a cup could be.
    const Area belt{arrowX - first.width / 8, arrowRow - first.height * 3 / 10, arrowX + first.width / 8,
                    arrowRow - first.height * 3 / 100};

    const std::vector<int> counts = CupColourCounts(first, belt);
    std::printf("cup colour pixels on the belt (red, green, blue, pink, purple, orange, yellow): %s\n",
                ::testing::PrintToString(counts).c_str());
    const auto colours = std::count_if(counts.begin(), counts.end(), [](int n) { return n >= 30; });
    EXPECT_GE(colours, 2) << "fewer than two cup colours show on the belt";
    EXPECT_GT(ChangedShare(first, second, belt), 0.02) << "the belt looks the same after the press";

    // Written to the file as it happened: the first launch is over.
    Engine::SqliteStore store(prefs);
    EXPECT_TRUE(store.IsFileBacked());
    EXPECT_TRUE(store.HasKey("First"));
}

// A test-aid press goes where a finger would, so one that no finger could make stops the game
// with exit code 2 and says why: a point past the drawable, or a button under another control.
TEST_F(WindowGameTest, TestAidPressesNoFingerCouldMakeStopTheGame) {
    struct Case {
        bool IsLaterLaunch; // the menu comes first, not the tutorial
        std::vector<std::string> presses;
        std::string named;
    };
    const Case cases[] = {
        {false, {"--tap", "5:600,100"}, "the pixel 600.0,100.0 lies outside the 540x960 screen"},
        {true, {"--click", "5:MenuSettingsButton", "--click", "6:PlayButton"}, "under the UI element"},
        // A first launch shows the level's tutorial card over the board.
        {false, {"--tap", "5:belt=0"}, "CloseTutorialButton"},
    };
    for (const Case& c : cases) {
        const std::string prefs = WindowTestFiles::FreshPrefs("window-refused");
        if (c.IsLaterLaunch) {
            Engine::SqliteStore store(prefs);
            store.SetInt("First", 1);
            store.Flush();
        }
        std::vector<std::string> args{"--prefs", prefs, "--window", "540x960", "--frames", "600"};
        args.insert(args.end(), c.presses.begin(), c.presses.end());
        GameProcess run = Play(args);
        ASSERT_FALSE(run.IsTimedOut) << run.errors;
        EXPECT_EQ(run.exitCode, 2) << c.named << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors;
        ASSERT_EQ(run.Lines().size(), c.presses.size() / 2) << run.output;
        EXPECT_NE(run.Lines().back().find("\"refused\""), std::string::npos) << run.output;
    }
}

// A button on a screen the player cannot see is not there: on a first launch the menu is
// hidden behind the tutorial, so a click on its Play button is missing and the game goes on.
TEST_F(WindowGameTest, TestAidClickOnAHiddenScreenIsMissing) {
    GameProcess run = Play({"--prefs", WindowTestFiles::FreshPrefs("window-hidden"), "--window", "540x960", "--frames",
                            "360", "--click", "5:PlayButton"});
    ASSERT_FALSE(run.IsTimedOut) << run.errors;
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.Lines().size(), 1u) << run.output;
    EXPECT_NE(run.Lines()[0].find("\"missing\":\"the UI element is not shown"), std::string::npos) << run.output;
    EXPECT_EQ(run.Lines()[0].find("\"x\""), std::string::npos) << run.output;
}

// A screenshot the run ends before is reported, not silently left out.
TEST_F(WindowGameTest, ScreenshotTheGameEndsBeforeIsReported) {
    const std::string shot = (WindowTestFiles::Dir() / "never-taken.png").string();
    fs::remove(shot);
    GameProcess run = Play({"--prefs", WindowTestFiles::FreshPrefs("window-untaken"), "--screenshot", shot, "--after", "1000"},
                           4.0);
    ASSERT_FALSE(run.IsTimedOut) << run.errors;
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find(shot + " (at 1000.000 s) not written: the game stopped at"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(shot));
}

// The game ends once its last picture is taken; a press still to come then is named, and the
// run does not exit as passed.
TEST_F(WindowGameTest, PressTheGameEndsBeforeIsReported) {
    const std::string shot = (WindowTestFiles::Dir() / "before-the-press.png").string();
    GameProcess run = Play({"--prefs", WindowTestFiles::FreshPrefs("window-unmade"), "--screenshot", shot, "--after", "1",
                            "--tap", "3:belt=0"});
    ASSERT_FALSE(run.IsTimedOut) << run.errors;
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("--tap 3:belt=0 (at 3.000 s) not made: the game stopped at"), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(shot));
}

// A picture that cannot be written whole leaves nothing under its name: not half a picture,
// and not the temporary file it was written to.
TEST_F(WindowGameTest, ScreenshotCutShortLeavesNoPartialPicture) {
    const fs::path dir = WindowTestFiles::Dir() / "cut-short";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string shot = (dir / "shot.png").string();
    // Every file the game writes stops growing at 16 KiB; the saves go on in memory.
    GameProcess run = GameProcess::Run({"--prefs", WindowTestFiles::FreshPrefs("window-cut-short"), "--window", "540x960",
                                        "--screenshot", shot, "--after", "1"},
                                       display.Environment(), 90, -1, 16 * 1024);
    ASSERT_FALSE(run.IsTimedOut) << run.errors;
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("screenshot " + shot), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::is_empty(dir)) << fs::begin(fs::directory_iterator(dir))->path();

    // Without the limit the same picture is written whole.
    GameProcess whole = Play({"--prefs", WindowTestFiles::FreshPrefs("window-cut-short"), "--window", "540x960",
                              "--screenshot", shot, "--after", "1"});
    EXPECT_EQ(whole.exitCode, 0) << whole.errors;
    PngImage image;
    std::string error;
    ASSERT_TRUE(PngImage::Read(shot, image, error)) << error;
    EXPECT_GT(fs::file_size(shot), 16u * 1024u);
    fs::remove_all(dir);
}

// Keys reach a focused text field as a keyboard's do: after a click on the settings panel's
// strength field, digit keys type there and show in the field.
TEST_F(WindowGameTest, KeysTypeIntoTheFocusedField) {
    struct Typed {
        PngImage image;
        glm::vec2 field{0.0f};
    };
    auto type = [&](const std::string& name, const std::vector<std::string>& digits) {
        const std::string prefs = WindowTestFiles::FreshPrefs("window-typing");
        {
            Engine::SqliteStore store(prefs); // a later launch: the menu comes first
            store.SetInt("First", 1);
            store.Flush();
        }
        const std::string shot = (WindowTestFiles::Dir() / ("typing-" + name + ".png")).string();
        fs::remove(shot);
        std::vector<std::string> args{"--prefs", prefs, "--window", "540x960", "--frames", "100000", "--click",
                                      "4:MenuSettingsButton", "--click", "5:AmplitudeInput"};
        double at = 5.2;
        for (int i = 0; i < 6; ++i, at += 0.1) args.insert(args.end(), {"--key", std::to_string(at) + ":Backspace"});
        for (const std::string& digit : digits) {
            args.insert(args.end(), {"--key", std::to_string(at) + ":" + digit});
            at += 0.1;
        }
        args.insert(args.end(), {"--screenshot", shot, "--after", "7"});
        GameProcess run = Play(args);
        Typed typed;
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        for (const std::string& line : run.Lines()) {
            const auto json = nlohmann::json::parse(line, nullptr, false);
            if (json.is_object() && json.value("click", "") == "5:AmplitudeInput" && json.contains("x"))
                typed.field = {json["x"].get<float>(), json["y"].get<float>()};
        }
        std::string error;
        EXPECT_TRUE(PngImage::Read(shot, typed.image, error)) << error;
        return typed;
    };
    const Typed cleared = type("cleared", {});
    const Typed eights = type("eights", {"8", "8", "8"});
    ASSERT_GT(cleared.field.x, 0.0f) << "the field was not clicked";
    ASSERT_EQ(cleared.image.width, 540);
    const int x = static_cast<int>(cleared.field.x);
    const int row = cleared.image.height - static_cast<int>(cleared.field.y);
    const Area field{x - 110, row - 30, x + 110, row + 30};
    EXPECT_GT(ChangedShare(cleared.image, eights.image, field), 0.02) << "the typed digits do not show in the field";
}

TEST_F(WindowGameTest, MeasuredRunPrintsOneLineOfFrameTimes) {
    for (bool isEmpty : {false, true}) {
        std::vector<std::string> args{"--prefs", WindowTestFiles::FreshPrefs("window-stats"), "--frames", "30", "--stats"};
        if (isEmpty) args.push_back("--empty");
        GameProcess run = Play(args);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const auto lines = run.Lines();
        ASSERT_EQ(lines.size(), 1u) << run.output;
        auto stats = nlohmann::json::parse(lines[0]);
        EXPECT_EQ(stats["frames"], 30);
        EXPECT_EQ(stats["empty"], isEmpty);
        for (const char* clock : {"cpu", "wall"}) {
            const auto& s = stats["frameMs"][clock];
            EXPECT_LE(s["median"].get<double>(), s["p99"].get<double>()) << clock;
            EXPECT_LE(s["p99"].get<double>(), s["max"].get<double>()) << clock;
            EXPECT_GT(s["max"].get<double>(), 0.0) << clock;
        }
        EXPECT_GT(stats["residentMB"].get<double>(), 0.0);
    }
}

TEST_F(WindowGameTest, BrokenLevelFileIsNamedAndTheShippedLevelsPlay) {
    const fs::path broken = WindowTestFiles::Dir() / "broken-levels.json";
    { std::FILE* f = std::fopen(broken.c_str(), "w"); std::fputs("{\"levels\": [", f); std::fclose(f); }
    const std::string shot = (WindowTestFiles::Dir() / "broken-levels.png").string();
    GameProcess run = Play({"--prefs", WindowTestFiles::FreshPrefs("window-broken"), "--levels", broken.string(), "--window",
                            "360x640", "--screenshot", shot, "--after", "0.5"});
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find(broken.string()), std::string::npos) << run.errors;
    PngImage image;
    std::string error;
    ASSERT_TRUE(PngImage::Read(shot, image, error)) << error;
    EXPECT_EQ(image.width, 360);
    EXPECT_EQ(image.height, 640);
}

TEST_F(WindowGameTest, TerminatedGameQuitsCleanlyWithItsSavesOnDisk) {
    const std::string prefs = WindowTestFiles::FreshPrefs("window-quit");
    GameProcess run = Play({"--prefs", prefs}, 4.0);
    EXPECT_FALSE(run.IsTimedOut);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // A clean close folds the journal into the file: nothing is left beside it.
    EXPECT_FALSE(fs::exists(prefs + "-wal") && fs::file_size(prefs + "-wal") > 0);
    Engine::SqliteStore store(prefs);
    EXPECT_TRUE(store.HasKey("First"));
    EXPECT_TRUE(store.HasKey("COINS"));
}

TEST_F(WindowGameTest, SoundGoesToTheOutputOrOneLineSaysThereIsNone) {
    auto run = [&](const char* driver) {
        return GameProcess::Run({"--prefs", WindowTestFiles::FreshPrefs("window-audio"), "--frames", "5"},
                                {{"DISPLAY", display.Name()}, {"SDL_AUDIODRIVER", driver}});
    };
    auto count = [](const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    // SDL's silent driver stands in for a sound card.
    GameProcess withOutput = run("dummy");
    EXPECT_EQ(withOutput.exitCode, 0) << withOutput.errors;
    EXPECT_EQ(count(withOutput.errors, "audio: 48000 Hz, 2 channels on dummy"), 1u) << withOutput.errors;
    GameProcess without = run("no-such-driver");
    EXPECT_EQ(without.exitCode, 0) << without.errors;
    EXPECT_EQ(count(without.errors, "audio: no sound device"), 1u) << without.errors;

    // The sound library behind SDL's ALSA driver, made to fail on any machine: a default device
    // on a card that is not there. Its own error printer stays quiet; the game's line is all.
    const std::filesystem::path alsaConfig = WindowTestFiles::Dir() / "no-card-alsa.conf";
    std::FILE* file = std::fopen(alsaConfig.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("pcm.!default { type hw card NoSuchCard }\n", file);
    std::fclose(file);
    GameProcess failing = GameProcess::Run({"--prefs", WindowTestFiles::FreshPrefs("window-audio"), "--frames", "5"},
                                           {{"DISPLAY", display.Name()}, {"SDL_AUDIODRIVER", "alsa"},
                                            {"ALSA_CONFIG_PATH", alsaConfig.string()}});
    EXPECT_EQ(failing.exitCode, 0) << failing.errors;
    EXPECT_EQ(count(failing.errors, "audio: no sound device"), 1u) << failing.errors;
    EXPECT_EQ(count(failing.errors, "ALSA lib"), 0u) << failing.errors;
}

// Remembers whether the quit callbacks reached it.
class QuitWitness : public Engine::Component {
public:
    bool IsQuitSeen = false;
    void OnApplicationQuit() override { IsQuitSeen = true; }
};

// The platform in this process, on the private display.
class PlatformTest : public WindowGameTest {
protected:
    void SetUp() override {
        WindowGameTest::SetUp();
        setenv("DISPLAY", display.Name().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        unsetenv("DISPLAY");
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(PlatformTest, ResizingTheWindowResizesTheScreenInDrawablePixels) {
    Engine::World world;
    Engine::Backend::SdlPlatform platform(world);
    Engine::Backend::SdlPlatform::Options options;
    options.prefsPath = WindowTestFiles::FreshPrefs("window-resize");
    std::string error;
    ASSERT_TRUE(platform.Open(options, error)) << error;
    EXPECT_EQ(world.ScreenWidth(), platform.DrawableSize().x);
    EXPECT_EQ(world.ScreenHeight(), platform.DrawableSize().y);
    EXPECT_EQ(platform.DrawableSize(), glm::ivec2(540, 960));
    SDL_SetWindowSize(platform.Window().Handle(), 600, 800);
    for (int i = 0; i < 200 && world.ScreenWidth() != 600; ++i) {
        platform.PumpEvents();
        SDL_Delay(10);
    }
    EXPECT_EQ(world.ScreenWidth(), 600);
    EXPECT_EQ(world.ScreenHeight(), 800);
}

TEST_F(PlatformTest, QuitEventRunsTheQuitCallbacksAndFlushesTheSaves) {
    const std::string prefs = WindowTestFiles::FreshPrefs("window-quit-event");
    Engine::World world;
    Engine::Backend::SdlPlatform platform(world);
    Engine::Backend::SdlPlatform::Options options;
    options.prefsPath = prefs;
    std::string error;
    ASSERT_TRUE(platform.Open(options, error)) << error;
    auto& witness = world.CreateObject("Witness").AddComponent<QuitWitness>();
    world.Step(1.0f / 60.0f);
    world.Service<Engine::StoreService>().Store().SetInt("LEVEL", 4);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    platform.PumpEvents();
    EXPECT_TRUE(platform.IsQuitRequested());
    EXPECT_TRUE(witness.IsQuitSeen);
    // Another process sees the value at once.
    Engine::SqliteStore reader(prefs);
    EXPECT_EQ(reader.GetInt("LEVEL", -1), 4);
}

struct BadCommandLine {
    std::vector<std::string> args;
    std::string message;
};

TEST(GameCommandLineTest, BadOptionsPrintUsageAndExitWithTwo) {
    const std::vector<BadCommandLine> cases{
        {{"--bogus"}, "unknown option --bogus"},
        {{"--window", "540"}, "--window 540"},
        {{"--window", "0x960"}, "--window 0x960"},
        {{"--after", "3"}, "--after 3"},
        {{"--screenshot", "a.png", "--after", "-1"}, "--after -1"},
        {{"--stats"}, "--stats needs --frames"},
        {{"--frames", "10", "--empty"}, "--empty"},
        {{"--frames", "zero"}, "--frames zero"},
        {{"--press", "2:belt=x"}, "--press 2:belt=x"},
        {{"--press", "2;10,10"}, "--press 2;10,10"},
        {{"--levels"}, "--levels needs a value"},
        {{"--scene", "Loading2"}, "no scene named \"Loading2\"; the scenes are Game, Demo"},
        {{"--key", "1:Shift"}, "\"Shift\" is not a key"},
        {{"--key", "C"}, "--key C"},
        {{"--click", "1:"}, "--click 1:"},
        {{"--click", "later:PlayButton"}, "--click later:PlayButton"},
        // A pixel past any screen is refused as it is read, before it can reach a window coordinate.
        {{"--press", "1:1e308,5"}, "--press 1:1e308,5: the pixel lies outside any screen"},
        {{"--tap", "1:-3,5"}, "--tap 1:-3,5: the pixel lies outside any screen"},
        {{"--prefs", ""}, "--prefs: the file name is empty"},
        {{"--screenshot", ""}, "--screenshot: the file name is empty"},
        {{"--frames", "10", "--screenshot", "late.png", "--after", "5"}, "the run ends at 0.167 s (--frames 10)"},
        // A picture without its time would be of the first frame, the loading screen.
        {{"--screenshot", "a.png"}, "--screenshot a.png needs --after SECONDS"},
        {{"--screenshot", "a.png", "--screenshot", "b.png", "--after", "1"}, "the --screenshot a.png before it has no --after"},
        {{"--frames", "10", "--tap", "0.2:belt=0"}, "--tap 0.2:belt=0: the run's last frame starts at 0.150 s (--frames 10)"},
        {{"--frames", "10", "--key", "1:C"}, "--key 1:C: the run's last frame starts at 0.150 s"},
        {{"--window", "16385x960"}, "each 64 to 16384"},
        {{"--window", "540x960", "540x960"}, "unexpected argument 540x960"},
        {{"--stats=on"}, "--stats takes no value"},
        {{"--scene", std::string(100000, 'x')}, "(100000 bytes)"},
    };
    for (const auto& c : cases) {
        GameProcess run = GameProcess::Run(c.args, {{"DISPLAY", std::nullopt}});
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("usage: sortwell"), std::string::npos) << c.message;
        // One short line of reason, however long the value.
        EXPECT_LT(run.errors.find('\n'), 300u) << c.message;
    }
}

TEST(GameCommandLineTest, HelpPrintsUsage) {
    GameProcess run = GameProcess::Run({"--help"}, {{"DISPLAY", std::nullopt}});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--levels", "--prefs", "--window", "--screenshot", "--after", "--frames", "--stats",
                               "--empty", "--tap", "--press", "--click", "--key", "--scene", "--help"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST(GameCommandLineTest, NoDisplayIsOneClearMessageAndExitOne) {
    GameProcess run = GameProcess::Run({"--prefs", WindowTestFiles::FreshPrefs("window-nodisplay")},
                                       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
                                        {"SDL_VIDEODRIVER", std::nullopt}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("no display"), std::string::npos) << run.errors;
    // One line of ours (the system's display libraries may add their own).
    size_t ours = 0;
    for (size_t at = run.errors.find("sortwell:"); at != std::string::npos; at = run.errors.find("sortwell:", at + 1))
        ++ours;
    EXPECT_EQ(ours, 1u) << run.errors;
}

} // namespace
