// Every sound the board and the screens ask for, read back from the scenario runner's trace at
// the frame it belongs to. The runner steps the game at exactly 60 frames a second, so a sound
// due d seconds after an event lands on the first frame at or after that moment.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "SimProcess.h"
#include "content/SoundTable.h"

namespace {

using Json = SimProcess::Json;

constexpr double Frame = 1.0 / 60.0;
// Trace times are printed to the millisecond.
constexpr double Rounding = 0.0015;

// Delays of the board's motions, as a player sees them.
constexpr double BeltRise = 0.27;      // take-off to the jump into a tray slot
constexpr double SlotRise = 0.25;      // take-off to the jump into a waiting slot
constexpr double TrayFlight = 0.67;    // take-off to the landing in a tray
constexpr double SlotFeedStep = 0.1;   // spacing of cups handed on from a waiting slot, and of placements
constexpr double DoneDelay = 0.35;     // a tray starts to close, then its "Done"
constexpr double CompleteDelay = 0.1;  // the last tray leaves, then the level-complete screen
constexpr double FailedTapDelay = 0.6; // a group that fits nowhere, then the game-over screen

// Levels 0 and 1 are placeholders (the first levels ask for tutorials).
// 2: three red lines, the first holding two trays; belt 0 carries nine reds, belt 1 three more.
//    Belt 0 fills the three front trays; belt 1, pressed while those are still filling, finds no
//    room in a tray and goes to a waiting slot, from where the second tray of the first line
//    takes it: four departures after one reset.
// 3: three blues at the front go to a waiting slot (the blue tray waits behind the red one);
//    the reds behind them fill the red tray.
// 4: lone colours in front of the reds, their trays behind the red one: three waiting slots
//    fill, the fourth colour fits nowhere.
const char* FixtureLevels = R"({ "levels": [
  { "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red" } ] } ],
    "conveyorBelts": [ { "type": "ConveyorBelt1", "position": [0, 0, -6],
                         "cups": [ { "color": "Red" }, { "color": "Red" }, { "color": "Red" } ] } ] },
  { "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red" } ] } ],
    "conveyorBelts": [ { "type": "ConveyorBelt1", "position": [0, 0, -6],
                         "cups": [ { "color": "Red" }, { "color": "Red" }, { "color": "Red" } ] } ] },
  { "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red" }, { "trayType": "Slot3", "color": "Red" } ] },
                   { "trays": [ { "trayType": "Slot3", "color": "Red" } ] },
                   { "trays": [ { "trayType": "Slot3", "color": "Red" } ] } ],
    "conveyorBelts": [ { "type": "ConveyorBelt2", "position": [-1.5, 0, -9.5],
                         "cups": [ { "color": "Red" }, { "color": "Red" }, { "color": "Red" },
                                   { "color": "Red" }, { "color": "Red" }, { "color": "Red" },
                                   { "color": "Red" }, { "color": "Red" }, { "color": "Red" } ] },
                       { "type": "ConveyorBelt1", "position": [1.5, 0, -8],
                         "cups": [ { "color": "Red" }, { "color": "Red" }, { "color": "Red" } ] } ] },
  { "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red" }, { "trayType": "Slot3", "color": "Blue" } ] } ],
    "conveyorBelts": [ { "type": "ConveyorBelt1", "position": [0, 0, -6],
                         "cups": [ { "color": "Blue" }, { "color": "Blue" }, { "color": "Blue" },
                                   { "color": "Red" }, { "color": "Red" }, { "color": "Red" } ] } ] },
  { "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red" }, { "trayType": "Slot3", "color": "Green" },
                                { "trayType": "Slot3", "color": "Blue" }, { "trayType": "Slot3", "color": "Pink" },
                                { "trayType": "Slot3", "color": "Purple" } ] } ],
    "conveyorBelts": [ { "type": "ConveyorBelt1", "position": [0, 0, -6],
                         "cups": [ { "color": "Green" }, { "color": "Blue" }, { "color": "Pink" },
                                   { "color": "Purple" }, { "color": "Red" }, { "color": "Red" },
                                   { "color": "Red" } ] },
                       { "type": "ConveyorBelt1", "position": [2.5, 0, -6],
                         "cups": [ { "color": "Green" }, { "color": "Green" }, { "color": "Blue" },
                                   { "color": "Blue" }, { "color": "Pink" }, { "color": "Pink" },
                                   { "color": "Purple" }, { "color": "Purple" } ] } ] }
] })";

constexpr int ComboLevel = 2;
constexpr int SlotLevel = 3;
constexpr int LossLevel = 4;

std::string At(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

class SoundCoverageTest : public ::testing::Test {
protected:
    void SetUp() override {
        levelsPath = std::filesystem::temp_directory_path() /
                     ("sortwell-sound-" + std::to_string(::getpid()) + "-levels.json");
        std::ofstream(levelsPath) << FixtureLevels;
    }
    void TearDown() override { std::filesystem::remove(levelsPath); }

    SimProcess Play(int level, std::vector<std::string> args) const {
        args.insert(args.begin(), {"--levels", levelsPath.string(), "--set", "LEVEL=" + std::to_string(level)});
        SimProcess run = SimProcess::Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return run;
    }

    // Times of every sound with this name, in trace order.
    static std::vector<double> Times(const SimProcess& run, const std::string& name) {
        std::vector<double> times;
        for (const Json& e : run.Matching("sound", "name", name)) times.push_back(e["t"].get<double>());
        return times;
    }
    static std::vector<double> InputTimes(const SimProcess& run) {
        std::vector<double> times;
        for (const Json& e : run.Of("input")) {
            EXPECT_FALSE(e.contains("missing")) << e.dump();
            times.push_back(e["t"].get<double>());
        }
        return times;
    }

    std::filesystem::path levelsPath;
};

// `actual` is the first frame at or after `due`; with `waits` chained waits each may end up to a
// frame late.
::testing::AssertionResult OnFrameOf(double actual, double due, int waits = 1) {
    if (actual >= due - Rounding && actual < due + waits * Frame + Rounding) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << actual << " s, due at " << due << " s (+" << waits
                                         << " frame(s))";
}

TEST_F(SoundCoverageTest, BeltCupsFlyThenJumpAndSuccessiveDeparturesSoundDoneAndTheTwoCombos) {
    SimProcess run = Play(ComboLevel, {"--tap", "1.0:belt=0", "--until", "4"});
    const double press = InputTimes(run).at(0);

    // The front cup leaves at the press; the eight behind it follow from the front one by one.
    const std::vector<double> fly = Times(run, "Fly");
    const std::vector<double> jump = Times(run, "Jump");
    ASSERT_EQ(fly.size(), 9u) << run.output;
    ASSERT_EQ(jump.size(), 9u) << run.output;
    EXPECT_TRUE(OnFrameOf(fly[0], press));
    for (size_t i = 0; i < fly.size(); ++i) EXPECT_TRUE(OnFrameOf(jump[i], fly[i] + BeltRise)) << "cup " << i;

    // Each tray takes three cups in send order and closes at the first landing among them.
    const double close[3] = {fly[0] + TrayFlight, fly[3] + TrayFlight, fly[6] + TrayFlight};
    const std::vector<double> combo1 = Times(run, "Combo1");
    const std::vector<double> combo2 = Times(run, "Combo2");
    ASSERT_EQ(combo1.size(), 1u) << run.output;
    ASSERT_EQ(combo2.size(), 1u) << run.output;
    EXPECT_TRUE(OnFrameOf(combo1[0], close[1])) << "the second departure plays the first combo";
    EXPECT_TRUE(OnFrameOf(combo2[0], close[2])) << "the third departure plays the second combo";

    const std::vector<double> done = Times(run, "Done");
    ASSERT_EQ(done.size(), 3u) << run.output;
    EXPECT_TRUE(OnFrameOf(done[0], close[0] + DoneDelay, 2));
    EXPECT_TRUE(OnFrameOf(done[1], combo1[0] + DoneDelay));
    EXPECT_TRUE(OnFrameOf(done[2], combo2[0] + DoneDelay));

    // The first line still holds its second tray: no level end, no end sounds.
    EXPECT_FALSE(run.FirstTime("state", "value", "LEVELCOMPLETE"));
    EXPECT_TRUE(Times(run, "Level_Complete").empty());
    EXPECT_TRUE(Times(run, "Game_Over").empty());
    EXPECT_TRUE(Times(run, "Click").empty());
}

TEST_F(SoundCoverageTest, CupsHandedOnFromAWaitingSlotFlyAtOnceAndTheLastDepartureCompletesTheLevel) {
    SimProcess run = Play(ComboLevel, {"--tap", "1.0:belt=0", "--tap", "1.2:belt=1", "--until", "5"});
    const std::vector<double> presses = InputTimes(run);
    ASSERT_EQ(presses.size(), 2u);
    const std::vector<double> fly = Times(run, "Fly");
    const std::vector<double> jump = Times(run, "Jump");
    // Nine into trays, three into a waiting slot, the same three on from the slot into a tray.
    ASSERT_EQ(fly.size(), 15u) << run.output;
    ASSERT_EQ(jump.size(), 15u) << run.output;

    // The slot's cups are handed on together: three "Fly" in one frame, the only such frame.
    double handOn = -1;
    for (size_t i = 0; i + 2 < fly.size(); ++i)
        if (fly[i + 2] - fly[i] < Rounding) {
            EXPECT_LT(handOn, 0) << "two frames with three take-offs";
            handOn = fly[i];
        }
    ASSERT_GE(handOn, 0) << run.output;
    EXPECT_GT(handOn, presses[1]);
    // They take off 0.1 s apart, each then jumping into its tray slot.
    for (int k = 1; k <= 3; ++k) {
        const double due = handOn + k * SlotFeedStep + BeltRise;
        EXPECT_TRUE(std::any_of(jump.begin(), jump.end(), [&](double t) { return OnFrameOf(t, due); }))
            << "no jump for the handed-on cup " << k << " near " << due << " s";
    }

    // The fourth departure, the first of those cups landing, plays no combo and ends the level.
    EXPECT_EQ(Times(run, "Combo1").size(), 1u);
    EXPECT_EQ(Times(run, "Combo2").size(), 1u);
    std::optional<double> complete = run.FirstTime("state", "value", "LEVELCOMPLETE");
    ASSERT_TRUE(complete) << run.output;
    EXPECT_TRUE(OnFrameOf(*complete, handOn + SlotFeedStep + TrayFlight, 2));
    const std::vector<double> done = Times(run, "Done");
    ASSERT_EQ(done.size(), 4u) << run.output;
    EXPECT_TRUE(OnFrameOf(done[3], *complete + DoneDelay));
    const std::vector<double> levelComplete = Times(run, "Level_Complete");
    ASSERT_EQ(levelComplete.size(), 1u) << run.output;
    EXPECT_TRUE(OnFrameOf(levelComplete[0], *complete + CompleteDelay));
    EXPECT_TRUE(Times(run, "Game_Over").empty());
}

TEST_F(SoundCoverageTest, CupsPlacedInAWaitingSlotSoundFlyAtEachPlacementAndJumpOnTheWayIn) {
    SimProcess run = Play(SlotLevel, {"--tap", "1.0:belt=0", "--until", "2.5"});
    const double press = InputTimes(run).at(0);
    const std::vector<double> fly = Times(run, "Fly");
    const std::vector<double> jump = Times(run, "Jump");
    ASSERT_EQ(fly.size(), 3u) << run.output;
    ASSERT_EQ(jump.size(), 3u) << run.output;
    // Placements 0.1 s apart, the first after a zero wait.
    for (size_t i = 0; i < fly.size(); ++i) EXPECT_TRUE(OnFrameOf(fly[i], press + i * SlotFeedStep, 2)) << i;
    // The front cup takes off at its placement; the followers once their belt brings them up.
    EXPECT_TRUE(OnFrameOf(jump[0], fly[0] + SlotRise));
    for (size_t i = 1; i < jump.size(); ++i) EXPECT_GE(jump[i], fly[i] + SlotRise - Rounding) << i;
    // Nothing reached a tray.
    EXPECT_TRUE(Times(run, "Done").empty());
    Json board = run.Board();
    EXPECT_EQ(board["slots"][0], Json::parse(R"(["Blue","Blue","Blue"])")) << board.dump();
}

TEST_F(SoundCoverageTest, AGroupThatFitsNowhereEndsInGameOverWithItsSound) {
    std::vector<std::string> args;
    for (double t : {1.0, 2.0, 3.0, 4.0}) args.insert(args.end(), {"--tap", At(t) + ":belt=0"});
    args.insert(args.end(), {"--until", "6"});
    SimProcess run = Play(LossLevel, args);
    const std::vector<double> presses = InputTimes(run);
    ASSERT_EQ(presses.size(), 4u);
    std::optional<double> over = run.FirstTime("state", "value", "GAMEOVER");
    ASSERT_TRUE(over) << run.output;
    EXPECT_TRUE(OnFrameOf(*over, presses[3] + FailedTapDelay));
    const std::vector<double> gameOver = Times(run, "Game_Over");
    ASSERT_EQ(gameOver.size(), 1u) << run.output;
    EXPECT_NEAR(gameOver[0], *over, Rounding) << "the sound comes with the screen";
    EXPECT_TRUE(Times(run, "Level_Complete").empty());
    // The fourth group never left its belt.
    EXPECT_EQ(Times(run, "Fly").size(), 3u);
}

// A press on a cup, and each button that answers with "Click".
struct ClickCase {
    const char* what;
    int level;
    std::vector<std::string> args;
    bool IsSameFrame; // a board press answers in its frame; a button on the pointer's release, the next
};

TEST_F(SoundCoverageTest, PressesOnACupAndOnTheButtonsClick) {
    // The front cup stands just up the screen from its arrow.
    SimProcess located = Play(SlotLevel, {"--tap", "1.0:belt=0", "--until", "1.1"});
    ASSERT_EQ(located.Of("input").size(), 1u);
    const Json arrow = located.Of("input")[0];
    char cupPixel[64];
    std::snprintf(cupPixel, sizeof cupPixel, "1.0:%.1f,%.1f", arrow["x"].get<double>(), arrow["y"].get<double>() + 80.0);

    const std::vector<ClickCase> cases{
        {"a cup", SlotLevel, {"--tap", cupPixel, "--until", "2"}, true},
        {"the game screen's settings button", SlotLevel, {"--click", "1.0:SettingsButton", "--until", "2"}, false},
        {"the menu's settings button", SlotLevel, {"--set", "First=1", "--click", "1.0:MenuSettingsButton", "--until", "2"},
         false},
        {"the retry button", LossLevel,
         {"--tap", "1:belt=0", "--tap", "2:belt=0", "--tap", "3:belt=0", "--tap", "4:belt=0", "--click",
          "5.8:RetryButton", "--until", "6.5"},
         false},
        {"the next-level button", ComboLevel,
         {"--tap", "1.0:belt=0", "--tap", "1.2:belt=1", "--click", "5.0:NextLevelButton", "--until", "5.5"}, false},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        SimProcess run = Play(c.level, c.args);
        const std::vector<double> presses = InputTimes(run);
        ASSERT_FALSE(presses.empty());
        const double press = presses.back();
        std::vector<double> clicks = Times(run, "Click");
        ASSERT_EQ(clicks.size(), 1u) << run.output;
        EXPECT_TRUE(OnFrameOf(clicks[0], c.IsSameFrame ? press : press + Frame)) << run.output;
    }

    // The cup press is feedback only: it sends nothing.
    SimProcess run = Play(SlotLevel, {"--tap", cupPixel, "--until", "2"});
    EXPECT_TRUE(Times(run, "Fly").empty());
    EXPECT_FALSE(run.Matching("haptic", "kind", "medium").empty());
    EXPECT_EQ(run.Board()["belts"][0].size(), 6u);
}

TEST_F(SoundCoverageTest, MusicStartsOnceWithTheGameAndTheSwitchesSilenceEachKind) {
    const std::vector<std::string> press{"--tap", "1.0:belt=0", "--until", "2.5"};
    struct Case {
        const char* what;
        std::vector<std::string> switches;
        bool IsMusic;
        bool IsSounds;
    };
    const std::vector<Case> cases{
        {"both on", {}, true, true},
        {"sounds off", {"--set", "SOUNDS=0"}, true, false},
        {"music off", {"--set", "MUSICS=0"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.switches;
        args.insert(args.end(), press.begin(), press.end());
        SimProcess run = Play(SlotLevel, args);
        // Started once, before any press, and never restarted by the board's sounds.
        const std::vector<double> music = Times(run, Sortwell::SoundTable::MusicName);
        EXPECT_EQ(music.size(), c.IsMusic ? 1u : 0u) << run.output;
        if (!music.empty()) {
            EXPECT_LT(music[0], 1.0);
        }
        EXPECT_EQ(Times(run, "Fly").size(), c.IsSounds ? 3u : 0u) << run.output;
        EXPECT_EQ(Times(run, "Jump").size(), c.IsSounds ? 3u : 0u) << run.output;
        // The cups move all the same.
        EXPECT_EQ(run.Board()["slots"][0].size(), 3u);
    }
}

} // namespace

namespace {

// The level menu pops up with "Popup" each time it is entered (at start, back from the
// settings) and on each tab press, one frame after the press.
TEST_F(SoundCoverageTest, TheMenuSoundsPopupOnEachEntryAndEachTabPress) {
    SimProcess run = Play(SlotLevel, {"--set", "First=1", "--click", "1.0:TabButton0", "--click", "1.5:TabButton2",
                                      "--click", "2.0:MenuSettingsButton", "--click", "2.5:CloseSettingsButton",
                                      "--until", "3"});
    const std::vector<double> presses = InputTimes(run);
    ASSERT_EQ(presses.size(), 4u);
    const std::vector<double> popups = Times(run, "Popup");
    ASSERT_EQ(popups.size(), 4u) << run.output;
    EXPECT_LT(popups[0], 0.1);
    EXPECT_TRUE(OnFrameOf(popups[1], presses[0] + Frame));
    EXPECT_TRUE(OnFrameOf(popups[2], presses[1] + Frame));
    EXPECT_TRUE(OnFrameOf(popups[3], presses[3] + Frame));
}

// Saved off, the sounds stay off from the very first frame: the menu's first entry sounds
// nothing either, though the settings panel has not read the switches yet.
TEST_F(SoundCoverageTest, WithSoundsSavedOffNothingSoundsFromTheFirstMenuEntryOn) {
    SimProcess run = Play(SlotLevel, {"--set", "First=1", "--set", "SOUNDS=0", "--click", "1.0:TabButton0", "--click",
                                      "1.5:TabButton2", "--click", "2.0:MenuSettingsButton", "--click",
                                      "2.5:CloseSettingsButton", "--until", "3"});
    ASSERT_EQ(InputTimes(run).size(), 4u);
    for (const Json& sound : run.Of("sound"))
        EXPECT_EQ(sound["name"], Sortwell::SoundTable::MusicName) << sound.dump();
}

} // namespace
