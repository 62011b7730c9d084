// The scenario runner end to end: the built binary plays the real game scene and its trace is
// read back line by line.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "SimProcess.h"
#include "content/SoundTable.h"

namespace {

using Json = SimProcess::Json;

std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("sortwell-sim-" + std::to_string(::getpid()) + "-" + name);
}

// Levels 0 and 1 are placeholders (they ask for tutorials); 2 is won by one press of belt 0;
// 3 is lost: lone colours at the front whose trays wait behind the red one, and only three
// waiting slots.
const char* FixtureLevels = R"({ "levels": [
  { "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red" } ] } ],
    "conveyorBelts": [ { "type": "ConveyorBelt1", "position": [0, 0, -6],
                         "cups": [ { "color": "Red" }, { "color": "Red" }, { "color": "Red" } ] } ] },
  { "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red" } ] } ],
    "conveyorBelts": [ { "type": "ConveyorBelt1", "position": [0, 0, -6],
                         "cups": [ { "color": "Red" }, { "color": "Red" }, { "color": "Red" } ] } ] },
  { "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red" } ] } ],
    "conveyorBelts": [ { "type": "ConveyorBelt1", "position": [0, 0, -6],
                         "cups": [ { "color": "Red" }, { "color": "Red" }, { "color": "Red" } ] } ] },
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

class SortwellSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        levelsPath = TempFile("levels.json");
        std::ofstream(levelsPath) << FixtureLevels;
        prefsPath = TempFile("prefs.db");
        std::filesystem::remove(prefsPath);
    }
    void TearDown() override {
        std::filesystem::remove(levelsPath);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(prefsPath.string() + suffix);
    }

    std::vector<std::string> Fixture(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--levels", levelsPath.string()});
        return args;
    }

    static std::string At(double seconds) {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", seconds);
        return text;
    }

    // Checks what every trace must hold: parsable lines, times never going back, the board last.
    static void ExpectWellFormed(const SimProcess& run) {
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_FALSE(run.events.empty());
        double last = 0.0;
        for (const Json& e : run.events) {
            ASSERT_TRUE(e.is_object()) << run.output;
            ASSERT_TRUE(e.contains("t") && e.contains("ev")) << e.dump();
            EXPECT_GE(e["t"].get<double>(), last) << e.dump();
            last = e["t"].get<double>();
        }
        ASSERT_FALSE(run.Board().is_null()) << "the trace does not end with the board";
        EXPECT_EQ(run.Of("board").size(), 1u);
    }

    std::filesystem::path levelsPath;
    std::filesystem::path prefsPath;
};

TEST_F(SortwellSimTest, BadArgumentsExitWithUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"},
        {"--until"},
        {"--until", "soon"},
        {"--until", "-1"},
        {"--until", "inf"},
        {"--tap", "1.0"},
        {"--tap", "x:belt=0"},
        {"--tap", "1.0:belt=-1"},
        {"--tap", "1.0:belt=one"},
        {"--tap", "1.0:2000,100"},
        {"--tap", "1.0:100"},
        {"--click", "1.0:"},
        {"--click", "RetryButton"},
        {"--set", "LEVEL"},
        {"--set", "=3"},
        {"--set", "LEVEL=seven"},
        {"--set", "LEVEL=99999999999"},
        {"--seed", "-1"},
        {"--autoplay=yes"},
        {"--levels", "/nonexistent/levels.json"},
        {"--key", "1.0"},
        {"--key", "soon:C"},
        {"--key", "1.0:"},
        {"--scene"},
        {"--screen", "1080"},
        {"--screen", "10x10"},
        {"--screen", "1080x1920x3"},
        {"--tap", "1.0:1e308,5"},
        {"--screen", "768x1024", "--tap", "1.0:800,100"},
        {"--press", "1.0:belt=one"},
        {"--until", "1", "2"},
        // Due after the run ends: it would never be made.
        {"--tap", "9:belt=0", "--until", "6"},
        {"--click", "6.5:PlayButton", "--until", "6"},
        {"--key", "7:C", "--until", "6"},
    };
    for (const auto& args : cases) {
        SimProcess run = SimProcess::Run(args);
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(run.exitCode, 2) << shown;
        EXPECT_NE(run.errors.find("usage: sortwell-sim"), std::string::npos) << shown << "\n" << run.errors;
        EXPECT_TRUE(run.output.empty()) << shown;
    }
}

TEST_F(SortwellSimTest, BadKeyOrSceneNameIsNamedInTheMessage) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {{"--key", "1.0:Shift"}, {"\"Shift\"", "A-Z"}},
        {{"--key", "1.0:CC"}, {"\"CC\""}},
        {{"--scene", "Menu"}, {"\"Menu\"", "Game, Demo"}},
        {{"--scene", "demo"}, {"\"demo\"", "Game, Demo"}},
    };
    for (const Case& c : cases) {
        SimProcess run = SimProcess::Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args[1];
        for (const std::string& text : c.named) EXPECT_NE(run.errors.find(text), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("usage: sortwell-sim"), std::string::npos) << run.errors;
        EXPECT_TRUE(run.output.empty()) << c.args[1];
    }
}

TEST_F(SortwellSimTest, BrokenLevelsFileNamesFileLevelAndField) {
    std::string broken = FixtureLevels;
    broken.replace(broken.rfind("\"Red\""), 5, "\"Teal\"");
    std::ofstream(levelsPath) << broken;
    SimProcess run = SimProcess::Run(Fixture({}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(levelsPath.string()), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("levels[3].conveyorBelts[0].cups[6].color"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("Teal"), std::string::npos) << run.errors;
    EXPECT_TRUE(run.output.empty());
}

TEST_F(SortwellSimTest, FreshStoreStartsFirstShippedLevelAndAsksForItsTutorial) {
    SimProcess run = SimProcess::Run({"--until", "1.5"});
    ExpectWellFormed(run);
    ASSERT_FALSE(run.Of("scene").empty());
    EXPECT_EQ(run.Of("scene").front()["name"], "Game");
    // The trace opens with the state the game starts in; the first launch goes straight into the game.
    ASSERT_GE(run.Of("state").size(), 2u);
    EXPECT_EQ(run.Of("state")[0]["value"], "MENU");
    EXPECT_EQ(run.Of("state")[1]["value"], "GAME");
    EXPECT_FALSE(run.Matching("save", "key", "First").empty());
    EXPECT_FALSE(run.Matching("save", "key", "COINS").empty());

    double loaded = run.Of("scene").front()["t"].get<double>();
    std::optional<double> tutorial = run.FirstTime("state", "value", "TUTORIAL");
    ASSERT_TRUE(tutorial);
    EXPECT_NEAR(*tutorial - loaded, 0.4, 2.5 / 60.0);

    Json board = run.Board();
    EXPECT_EQ(board["level"], 0);
    EXPECT_FALSE(board["belts"].empty());
    EXPECT_FALSE(board["lines"].empty());
    EXPECT_EQ(board["ui"]["LevelText"], "Level 1");
}

TEST_F(SortwellSimTest, WinningTapSavesTheLevelAndNextLevelButtonBuildsTheNext) {
    SimProcess won = SimProcess::Run(Fixture({"--set", "LEVEL=2", "--tap", "1.0:belt=0", "--until", "6"}));
    ExpectWellFormed(won);
    // The preset is the stage, not something the game saved.
    EXPECT_TRUE(won.Matching("save", "key", "LEVEL").size() == 1u);
    ASSERT_EQ(won.Of("input").size(), 1u);
    EXPECT_FALSE(won.Of("input")[0].contains("missing")) << won.Of("input")[0].dump();
    EXPECT_FALSE(won.FirstTime("state", "value", "TUTORIAL"));

    std::optional<double> complete = won.FirstTime("state", "value", "LEVELCOMPLETE");
    ASSERT_TRUE(complete) << won.output;
    std::optional<double> saved = won.FirstTime("save", "key", "LEVEL");
    ASSERT_TRUE(saved);
    EXPECT_GE(*saved, *complete);
    EXPECT_EQ(won.Matching("save", "key", "LEVEL")[0]["value"], 3);
    for (const char* sound : {"Fly", "Jump", "Done", "Level_Complete"})
        EXPECT_FALSE(won.Matching("sound", "name", sound).empty()) << sound;
    EXPECT_FALSE(won.Matching("haptic", "kind", "success").empty());
    EXPECT_TRUE(won.Matching("haptic", "kind", "failure").empty());

    // The same run again, pressing the next-level button once the screen is up: its entrance
    // brings the button in last, 1.4 s after the screen opens.
    double click = *complete + 2.0;
    SimProcess next = SimProcess::Run(Fixture({"--set", "LEVEL=2", "--tap", "1.0:belt=0", "--click",
                                              At(click) + ":NextLevelButton", "--until", At(click + 2.0)}));
    ExpectWellFormed(next);
    EXPECT_EQ(next.FirstTime("state", "value", "LEVELCOMPLETE"), complete) << "the run is not repeatable";
    ASSERT_EQ(next.Of("scene").size(), 2u) << next.output;
    EXPECT_GE(next.Of("scene")[1]["t"].get<double>(), click - 1e-9);
    EXPECT_FALSE(next.Matching("log", "text", "NextLevel").empty());
    EXPECT_FALSE(next.Matching("sound", "name", "Click").empty());
    Json board = next.Board();
    EXPECT_EQ(board["level"], 3);
    EXPECT_EQ(board["belts"], Json::parse(R"([["Green","Blue","Pink","Purple","Red","Red","Red"],
                                              ["Green","Green","Blue","Blue","Pink","Pink","Purple","Purple"]])"));
    EXPECT_EQ(board["lines"], Json::parse(R"([[{"color":"Red","type":"Slot3","cups":0},{"color":"Green","type":"Slot3","cups":0},
                                               {"color":"Blue","type":"Slot3","cups":0},{"color":"Pink","type":"Slot3","cups":0},
                                               {"color":"Purple","type":"Slot3","cups":0}]])"));
    EXPECT_EQ(board["ui"]["LevelText"], "Level 4");
    EXPECT_EQ(next.Of("state").back()["value"], "GAME");
}

TEST_F(SortwellSimTest, PixelTapOnTheArrowPlaysLikeTheBeltTap) {
    SimProcess byBelt = SimProcess::Run(Fixture({"--set", "LEVEL=2", "--tap", "1.0:belt=0", "--until", "4"}));
    ExpectWellFormed(byBelt);
    ASSERT_EQ(byBelt.Of("input").size(), 1u);
    Json press = byBelt.Of("input")[0];
    ASSERT_TRUE(press.contains("x") && press.contains("y")) << press.dump();
    // Inside the screen, below its middle: the belts lie on the lower half of the board.
    EXPECT_GT(press["x"].get<double>(), 0.0);
    EXPECT_LT(press["y"].get<double>(), 960.0);

    char pixel[64];
    std::snprintf(pixel, sizeof pixel, "1.0:%.1f,%.1f", press["x"].get<double>(), press["y"].get<double>());
    SimProcess byPixel = SimProcess::Run(Fixture({"--set", "LEVEL=2", "--tap", pixel, "--until", "4"}));
    ExpectWellFormed(byPixel);
    std::optional<double> complete = byBelt.FirstTime("state", "value", "LEVELCOMPLETE");
    ASSERT_TRUE(complete);
    EXPECT_EQ(byPixel.FirstTime("state", "value", "LEVELCOMPLETE"), complete);
    EXPECT_EQ(byPixel.Of("sound").size(), byBelt.Of("sound").size());
}

TEST_F(SortwellSimTest, PressesWithoutATargetAreReportedAndNotMade) {
    SimProcess run = SimProcess::Run(
        Fixture({"--set", "LEVEL=2", "--tap", "1.0:belt=5", "--click", "1.5:NoSuchButton", "--until", "3"}));
    ExpectWellFormed(run);
    std::vector<Json> presses = run.Of("input");
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0]["belt"], 5);
    EXPECT_EQ(presses[1]["name"], "NoSuchButton");
    for (const Json& press : presses) {
        EXPECT_TRUE(press.contains("missing")) << press.dump();
        EXPECT_FALSE(press.contains("x")) << press.dump();
    }
    // Nothing was pressed, so nothing answered; only the music plays.
    EXPECT_TRUE(run.Of("haptic").empty());
    for (const Json& sound : run.Of("sound")) EXPECT_EQ(sound["name"], Sortwell::SoundTable::MusicName) << sound.dump();
    EXPECT_EQ(run.Board()["belts"], Json::parse(R"([["Red","Red","Red"]])"));
}

TEST_F(SortwellSimTest, LosingTapsEndInGameOverAndRetryRebuildsTheSameLevel) {
    std::vector<std::string> taps = {"--set", "LEVEL=3"};
    for (double t : {1.0, 2.0, 3.0, 4.0}) taps.insert(taps.end(), {"--tap", At(t) + ":belt=0"});
    auto withEnd = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = taps;
        args.insert(args.end(), extra.begin(), extra.end());
        return Fixture(args);
    };
    SimProcess lost = SimProcess::Run(withEnd({"--until", "8"}));
    ExpectWellFormed(lost);
    std::optional<double> over = lost.FirstTime("state", "value", "GAMEOVER");
    ASSERT_TRUE(over) << lost.output;
    EXPECT_FALSE(lost.FirstTime("state", "value", "LEVELCOMPLETE"));
    EXPECT_FALSE(lost.Matching("haptic", "kind", "failure").empty());
    EXPECT_FALSE(lost.Matching("sound", "name", "Game_Over").empty());
    EXPECT_TRUE(lost.Matching("save", "key", "LEVEL").empty());
    // Three colours wait in the three slots; the rest is still on the belt.
    Json board = lost.Board();
    int waiting = 0;
    for (const Json& slot : board["slots"]) waiting += static_cast<int>(slot.size());
    EXPECT_EQ(waiting, 3);

    double click = *over + 1.0;
    SimProcess retried = SimProcess::Run(withEnd({"--click", At(click) + ":RetryButton", "--until", At(click + 2.0)}));
    ExpectWellFormed(retried);
    ASSERT_EQ(retried.Of("scene").size(), 2u) << retried.output;
    EXPECT_FALSE(retried.Matching("log", "text", "RetryLevel").empty());
    EXPECT_TRUE(retried.Matching("save", "key", "LEVEL").empty());
    board = retried.Board();
    EXPECT_EQ(board["level"], 3);
    EXPECT_EQ(board["belts"], Json::parse(R"([["Green","Blue","Pink","Purple","Red","Red","Red"],
                                              ["Green","Green","Blue","Blue","Pink","Pink","Purple","Purple"]])"));
    for (const Json& slot : board["slots"]) EXPECT_TRUE(slot.empty()) << board.dump();
    EXPECT_EQ(retried.Of("state").back()["value"], "GAME");
}

// The whole loop on the shipped levels: the first level's tutorial is closed, the autoplayer wins
// the level, and the next-level button builds the second one.
TEST_F(SortwellSimTest, AutoplayWinsTheFirstShippedLevelAndNextLevelButtonBuildsTheSecond) {
    const std::vector<std::string> play = {"--autoplay", "--click", "0.6:CloseTutorialButton"};
    std::vector<std::string> args = play;
    args.insert(args.end(), {"--until", "60"});
    SimProcess won = SimProcess::Run(args);
    ExpectWellFormed(won);
    std::optional<double> complete = won.FirstTime("state", "value", "LEVELCOMPLETE");
    ASSERT_TRUE(complete) << won.output;
    EXPECT_FALSE(won.FirstTime("state", "value", "GAMEOVER"));
    std::vector<Json> saves = won.Matching("save", "key", "LEVEL");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["value"], 1);
    EXPECT_GE(saves[0]["t"].get<double>(), *complete);

    double click = *complete + 2.0; // the button has grown in by then
    args = play;
    args.insert(args.end(), {"--click", At(click) + ":NextLevelButton", "--until", At(click + 1.0)});
    SimProcess next = SimProcess::Run(args);
    ExpectWellFormed(next);
    ASSERT_EQ(next.Of("scene").size(), 2u) << next.output;
    EXPECT_FALSE(next.Matching("log", "text", "NextLevel").empty());
    Json board = next.Board();
    EXPECT_EQ(board["level"], 1);
    EXPECT_FALSE(board["belts"].empty());
    EXPECT_EQ(board["ui"]["LevelText"], "Level 2");
}

TEST_F(SortwellSimTest, PrefsFileKeepsWhatARunSaved) {
    SimProcess first = SimProcess::Run(
        Fixture({"--prefs", prefsPath.string(), "--set", "LEVEL=2", "--tap", "1.0:belt=0", "--until", "5"}));
    ExpectWellFormed(first);
    ASSERT_FALSE(first.Matching("save", "key", "LEVEL").empty());

    // The second launch is not the first any more: it opens on the menu, at the saved level.
    SimProcess second = SimProcess::Run(Fixture({"--prefs", prefsPath.string(), "--until", "1"}));
    ExpectWellFormed(second);
    EXPECT_TRUE(second.Matching("save", "key", "First").empty());
    EXPECT_FALSE(second.FirstTime("state", "value", "GAME"));
    EXPECT_EQ(second.Of("state").back()["value"], "MENU");
    EXPECT_EQ(second.Board()["level"], 3);
}

// The demo scene: the screens and the saved counter without a board, driven by its two buttons.
TEST_F(SortwellSimTest, DemoSceneWinsOnItsButtonAndNextLevelReloadsItOnTheSavedLevel) {
    SimProcess won = SimProcess::Run({"--scene", "Demo", "--click", "1.0:ShowWinButton", "--click",
                                      "3.0:NextLevelButton", "--until", "4"});
    ExpectWellFormed(won);
    ASSERT_EQ(won.Of("scene").size(), 2u) << won.output;
    for (const Json& scene : won.Of("scene")) EXPECT_EQ(scene["name"], "Demo");
    EXPECT_EQ(won.Matching("log", "text", "LoadLevel 1").size(), 1u);
    ASSERT_EQ(won.Of("input").size(), 2u);
    EXPECT_EQ(won.Of("input")[0]["over"], "ShowWinButton") << won.Of("input")[0].dump();

    std::optional<double> complete = won.FirstTime("state", "value", "LEVELCOMPLETE");
    ASSERT_TRUE(complete) << won.output;
    EXPECT_NEAR(*complete, 1.0, 2.5 / 60.0);
    std::vector<Json> saves = won.Matching("save", "key", "LEVEL");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["value"], 1);
    EXPECT_FALSE(won.Matching("log", "text", "AdvanceToNextLevel 1").empty());
    EXPECT_FALSE(won.Matching("sound", "name", "Level_Complete").empty());
    // Once from the button, once from the reloaded scene's Demo.
    EXPECT_EQ(won.Matching("log", "text", "LoadLevel 2").size(), 2u);
    EXPECT_EQ(won.Of("state").back()["value"], "GAME");

    Json board = won.Board();
    EXPECT_TRUE(board["level"].is_null());
    EXPECT_TRUE(board["belts"].empty());
}

// A name several elements share is given with its parent's name.
TEST_F(SortwellSimTest, ClickTakesParentSlashNameAndMissesAWrongParent) {
    SimProcess run = SimProcess::Run(
        {"--scene", "Demo", "--click", "1.0:Elsewhere/ShowWinButton", "--click", "1.5:DemoPanel/ShowWinButton", "--until", "2"});
    ExpectWellFormed(run);
    std::vector<Json> presses = run.Of("input");
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_TRUE(presses[0].contains("missing")) << presses[0].dump();
    EXPECT_EQ(presses[1]["over"], "ShowWinButton") << presses[1].dump();
    std::optional<double> complete = run.FirstTime("state", "value", "LEVELCOMPLETE");
    ASSERT_TRUE(complete) << run.output;
    EXPECT_NEAR(*complete, 1.5, 2.5 / 60.0);
}

TEST_F(SortwellSimTest, DemoSceneGameOverAndRetryLogWithoutSaving) {
    SimProcess run = SimProcess::Run(Fixture({"--prefs", prefsPath.string(), "--set", "LEVEL=4", "--scene", "Demo",
                                              "--click", "1.0:ShowGameOverButton", "--click", "2.5:RetryButton",
                                              "--until", "3.5"}));
    ExpectWellFormed(run);
    EXPECT_FALSE(run.Matching("state", "value", "GAMEOVER").empty()) << run.output;
    EXPECT_FALSE(run.Matching("sound", "name", "Game_Over").empty());
    EXPECT_EQ(run.Matching("log", "text", "RetryLevel").size(), 1u);
    ASSERT_EQ(run.Of("scene").size(), 2u) << run.output;
    EXPECT_EQ(run.Matching("log", "text", "LoadLevel 5").size(), 2u);
    EXPECT_TRUE(run.Matching("save", "key", "LEVEL").empty());
    EXPECT_EQ(run.Of("state").back()["value"], "GAME");
}

// C shows the capture pointer and a second C hides it, in the demo scene and the game scene.
TEST_F(SortwellSimTest, KeyCTogglesTheCapturePointer) {
    struct Case {
        std::string scene;
        std::vector<std::string> keys;
        bool IsShown;
    };
    const Case cases[] = {
        {"Demo", {}, false},
        {"Demo", {"1.0:C"}, true},
        {"Demo", {"1.0:c", "1.5:C"}, false},
        {"Demo", {"1.0:A", "1.5:Space"}, false},
        {"Game", {"1.0:C"}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = Fixture({"--scene", c.scene, "--until", "2"});
        for (const std::string& key : c.keys) args.insert(args.end(), {"--key", key});
        SimProcess run = SimProcess::Run(args);
        ExpectWellFormed(run);
        SCOPED_TRACE(c.scene + " with " + std::to_string(c.keys.size()) + " keys");
        ASSERT_EQ(run.Of("input").size(), c.keys.size());
        for (const Json& input : run.Of("input")) EXPECT_EQ(input["kind"], "key") << input.dump();
        ASSERT_TRUE(run.Board()["cursor"].is_object()) << run.Board().dump();
        EXPECT_EQ(run.Board()["cursor"]["shown"], c.IsShown);
    }
}

// The messages a script writer reads: the option as written, the faulty part, and the old name
// of an option doing exactly what the new one does.
TEST_F(SortwellSimTest, RefusedOptionsNameTheOptionAsWrittenAndCutRunawayValues) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const std::string runaway(100000, 'x');
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--until"}, "--until needs a value"},
        {{"--autoplay=yes"}, "--autoplay takes no value"},
        {{"--press", "1.0:belt=one"}, "--press 1.0:belt=one: \"one\" is not a belt index"},
        {{"--screen", "768x1024", "--tap", "1.0:800,100"}, "outside the 768x1024 screen"},
        {{"--scene", runaway}, "(100000 bytes)"},
        {{"--key", "1.0:" + runaway}, "is not a key"},
    };
    for (const Case& c : cases) {
        SimProcess run = SimProcess::Run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.named;
        EXPECT_NE(run.errors.find(c.named), std::string::npos) << run.errors.substr(0, 300);
        // One short line of reason above the usage, however long the value.
        EXPECT_LT(run.errors.find('\n'), 300u) << c.named;
    }
    SimProcess help = SimProcess::Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--screen", "--tap", "--press", "--click", "--key", "--autoplay"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

// The old name of the press option plays exactly like the new one.
TEST_F(SortwellSimTest, PressIsTheOldNameOfTap) {
    SimProcess byTap = SimProcess::Run(Fixture({"--set", "LEVEL=2", "--tap", "1.0:belt=0", "--until", "4"}));
    SimProcess byPress = SimProcess::Run(Fixture({"--set", "LEVEL=2", "--press", "1.0:belt=0", "--until", "4"}));
    ExpectWellFormed(byTap);
    ExpectWellFormed(byPress);
    EXPECT_EQ(byPress.output, byTap.output);
}

// A scripted press goes where a finger would: a target a finger cannot reach (off the screen, or
// under another control that would take the press) is refused, the run ends there with exit
// code 2, and the trace still closes with the board.
TEST_F(SortwellSimTest, PressesNoFingerCouldMakeAreRefusedAndEndTheRun) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        double refusedAt;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"a button on the page slid off screen", {"--set", "First=1", "--click", "1:TabButton0", "--click", "2:PlayButton"},
         2.0, {"PlayButton", "outside the 1080x1920 screen"}},
        {"a button under the settings panel", {"--set", "First=1", "--click", "1:MenuSettingsButton", "--click", "2:PlayButton"},
         2.0, {"PlayButton", "under the UI element"}},
        {"a belt under the tutorial card", {"--tap", "1:belt=0"}, 1.0, {"belt 0", "CloseTutorialButton"}},
        // The game scene is in from about 2.9 s; the loading screen fades over it until 3.9 s.
        {"a belt under the fading loading screen", {"--scene", "Loading", "--tap", "3.5:belt=0"}, 3.5,
         {"belt 0", "LoadingCanvas/Backdrop"}},
        {"the menu's Play under the fading loading screen",
         {"--scene", "Loading", "--set", "First=1", "--click", "3.5:PlayButton"}, 3.5, {"PlayButton", "LoadingCanvas/Backdrop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--until", "5"});
        SimProcess run = SimProcess::Run(args);
        EXPECT_EQ(run.exitCode, 2);
        for (const std::string& text : c.named) EXPECT_NE(run.errors.find(text), std::string::npos) << run.errors;
        ASSERT_FALSE(run.Board().is_null()) << run.output;
        EXPECT_NEAR(run.Board()["t"].get<double>(), c.refusedAt, 1e-6);
        std::vector<Json> refused;
        for (const Json& input : run.Of("input"))
            if (input.contains("refused")) refused.push_back(input);
        ASSERT_EQ(refused.size(), 1u) << run.output;
        EXPECT_FALSE(refused[0].contains("x")) << refused[0].dump();
        // Nothing was pressed: the game never left the screen it was on.
        EXPECT_FALSE(run.FirstTime("state", "value", "GAME") > std::optional<double>(c.refusedAt - 0.5));
    }
}

// What a player cannot see or use is not there to press: the click is traced as missing, nothing
// is pressed at its centre, and the run goes on.
TEST_F(SortwellSimTest, ClicksOnHiddenOrDisabledElementsAreMissing) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* reason;
    };
    const Case cases[] = {
        {"the tutorial card once it is closed",
         Fixture({"--click", "0.6:CloseTutorialButton", "--click", "1.5:CloseTutorialButton"}), "not shown"},
        {"the unlock button with no coins",
         {"--set", "First=1", "--set", "COINS=0", "--click", "0.5:TabButton2", "--click", "1.5:MenuShopButton",
          "--click", "2.5:ItemShopButton", "--click", "3.5:UnlockRandomButton"},
         "not interactable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--until", "4"});
        SimProcess run = SimProcess::Run(args);
        ExpectWellFormed(run);
        const std::vector<Json> presses = run.Of("input");
        ASSERT_FALSE(presses.empty());
        for (size_t i = 0; i + 1 < presses.size(); ++i) EXPECT_TRUE(presses[i].contains("x")) << presses[i].dump();
        const Json& last = presses.back();
        ASSERT_TRUE(last.contains("missing")) << last.dump();
        EXPECT_NE(last["missing"].get<std::string>().find(c.reason), std::string::npos) << last.dump();
        EXPECT_FALSE(last.contains("x")) << last.dump();
    }
}

// The next-level button grows in last; a click before that is refused as not shown yet, not
// as a press on the screen's own backdrop.
TEST_F(SortwellSimTest, NextLevelButtonBeforeItsEntranceIsNotShownYet) {
    SimProcess run =
        SimProcess::Run(Fixture({"--set", "LEVEL=2", "--tap", "1.0:belt=0", "--click", "2.0:NextLevelButton", "--until", "4"}));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("NextLevelButton is not shown yet (its screen is still animating in)"), std::string::npos)
        << run.errors;
    EXPECT_EQ(run.Of("scene").size(), 1u);
}

// A belt's press area may reach over another belt's arrow. A tap on belt I must move belt I or
// nothing: it goes to a part of the arrow belt I itself takes, or is refused naming the belt
// that would take it. Two boards: one where the upper belt's area covers the lower arrow's
// centre only, one where the upper belt sits squarely over the lower arrow.
TEST_F(SortwellSimTest, TapOnACoveredArrowNeverMovesTheBeltOverIt) {
    auto board = [](const std::string& lower, const std::string& upper) {
        const std::string level = R"({ "trayLines": [ { "trays": [ { "trayType": "Slot3", "color": "Red" },
                                                                  { "trayType": "Slot3", "color": "Yellow" } ] } ],
            "conveyorBelts": [ )" + lower + R"(, "cups": [ { "color": "Red" }, { "color": "Red" }, { "color": "Red" } ] },
                               )" + upper + R"(, "cups": [ { "color": "Yellow" }, { "color": "Yellow" }, { "color": "Yellow" } ] } ] })";
        // Levels 0 and 1 ask for tutorials; the board under test is the third.
        return "{ \"levels\": [" + level + "," + level + "," + level + "] }";
    };
    struct Case {
        const char* what;
        std::string levels;
    };
    const Case cases[] = {
        {"the centre of the lower arrow under the upper belt's area",
         board(R"({ "type": "ConveyorBelt2", "position": [-2.5, 0, -2.2], "rotation": [0, 180, 0])",
               R"({ "type": "ConveyorBelt4", "position": [-1.7, 1.6, -2.7], "rotation": [0, 90, 0])")},
        {"the lower arrow wholly under the upper belt",
         board(R"({ "type": "ConveyorBelt1", "position": [0, 0, -6])", R"({ "type": "ConveyorBelt1", "position": [0, 1.6, -7])")},
    };
    const std::filesystem::path path = TempFile("covered.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path) << c.levels;
        SimProcess run = SimProcess::Run({"--levels", path.string(), "--set", "LEVEL=2", "--tap", "1:belt=0", "--until", "3"});
        ASSERT_FALSE(run.Board().is_null()) << run.output << run.errors;
        EXPECT_EQ(run.Board()["belts"][1], Json::parse(R"(["Yellow","Yellow","Yellow"])")) << run.output;
        if (run.exitCode != 0) {
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_NE(run.errors.find("belt 1's press area covers it"), std::string::npos) << run.errors;
        } else {
            ASSERT_EQ(run.Of("input").size(), 1u);
            EXPECT_TRUE(run.Of("input")[0].contains("x")) << run.output;
        }
    }
    std::filesystem::remove(path);
}

// The same level at other phone shapes: the board line's layout gives the screen rectangles,
// and the press on a belt lands inside that belt's press area.
TEST_F(SortwellSimTest, ScreenShapeSetsThePixelsAndTheLayoutShowsWhereEverythingIs) {
    struct Shape {
        int width;
        int height;
    };
    for (const Shape shape : {Shape{1080, 1920}, Shape{768, 1024}, Shape{1440, 3200}}) {
        const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        SCOPED_TRACE(size);
        SimProcess run = SimProcess::Run(Fixture({"--screen", size, "--set", "LEVEL=2", "--tap", "1.0:belt=0", "--until", "1.05"}));
        ExpectWellFormed(run);
        const Json layout = run.Board()["layout"];
        ASSERT_TRUE(layout.is_object()) << run.Board().dump();
        for (const char* part : {"display", "trays", "belts", "pressAreas", "cups"})
            EXPECT_TRUE(layout.contains(part)) << part;
        ASSERT_EQ(layout["belts"].size(), 1u);
        ASSERT_EQ(layout["trays"].size(), 1u);
        EXPECT_FALSE(layout["display"].empty());
        const auto inside = [&](const Json& rect) {
            return rect[0].get<double>() >= 0.0 && rect[1].get<double>() >= 0.0 && rect[2].get<double>() <= shape.width &&
                   rect[3].get<double>() <= shape.height && rect[0] < rect[2] && rect[1] < rect[3];
        };
        EXPECT_TRUE(inside(layout["belts"][0])) << layout["belts"][0].dump();
        EXPECT_TRUE(inside(layout["trays"][0][0])) << layout["trays"][0][0].dump();
        ASSERT_EQ(run.Of("input").size(), 1u);
        const Json press = run.Of("input")[0];
        const Json area = layout["pressAreas"][0];
        EXPECT_GE(press["x"].get<double>(), area[0].get<double>() - 0.1) << press.dump() << area.dump();
        EXPECT_LE(press["x"].get<double>(), area[2].get<double>() + 0.1) << press.dump() << area.dump();
        EXPECT_GE(press["y"].get<double>(), area[1].get<double>() - 0.1) << press.dump() << area.dump();
        EXPECT_LE(press["y"].get<double>(), area[3].get<double>() + 0.1) << press.dump() << area.dump();
    }
}

// The autoplayer's presses take the road of a scripted tap, so they are in the trace: each one
// on a belt, at a pixel on the screen, answered by the board.
TEST_F(SortwellSimTest, AutoplayersPressesAreTracedAsInput) {
    SimProcess run = SimProcess::Run(Fixture({"--set", "LEVEL=2", "--autoplay", "--until", "6"}));
    ExpectWellFormed(run);
    const std::vector<Json> presses = run.Matching("input", "by", "autoplay");
    ASSERT_FALSE(presses.empty()) << run.output;
    for (const Json& press : presses) {
        EXPECT_EQ(press["kind"], "tap") << press.dump();
        EXPECT_EQ(press["belt"], 0) << press.dump();
        EXPECT_GT(press["x"].get<double>(), 0.0) << press.dump();
        EXPECT_LT(press["x"].get<double>(), 1080.0) << press.dump();
        // The arrow's press effect answers in the frame that sees the press.
        bool isAnswered = false;
        for (const Json& haptic : run.Matching("haptic", "kind", "light"))
            isAnswered = isAnswered || std::abs(haptic["t"].get<double>() - press["t"].get<double>()) < 1e-6;
        EXPECT_TRUE(isAnswered) << press.dump();
    }
    ASSERT_TRUE(run.FirstTime("state", "value", "LEVELCOMPLETE")) << run.output;
    EXPECT_LT(presses.front()["t"].get<double>(), *run.FirstTime("state", "value", "LEVELCOMPLETE"));

    // On the first shipped level it takes the tutorial card away with a press of its own first.
    SimProcess shipped = SimProcess::Run({"--autoplay", "--until", "3"});
    ExpectWellFormed(shipped);
    const std::vector<Json> first = shipped.Matching("input", "by", "autoplay");
    ASSERT_FALSE(first.empty()) << shipped.output;
    EXPECT_FALSE(first.front().contains("belt")) << first.front().dump();
    EXPECT_GE(first.front()["t"].get<double>(), *shipped.FirstTime("state", "value", "TUTORIAL"));
}

// Labels that share a name and a parent (the four upgrade prices) each keep a key of their own,
// and --click takes those keys.
TEST_F(SortwellSimTest, UiMapKeepsEveryLabelAndClickTakesItsKey) {
    const std::vector<std::string> open = {"--set", "First=1", "--click", "1:TabButton2", "--click", "1.5:MenuShopButton"};
    std::vector<std::string> args = open;
    args.insert(args.end(), {"--until", "2.5"});
    SimProcess run = SimProcess::Run(args);
    ExpectWellFormed(run);
    const Json ui = run.Board()["ui"];
    std::vector<std::string> prices;
    for (const auto& [key, text] : ui.items())
        if (key.size() >= 6 && key.substr(key.size() - 6) == "/Price") prices.push_back(text.get<std::string>());
    EXPECT_EQ(prices, (std::vector<std::string>{"10", "25.9", "15.5", "40"})) << ui.dump();
    // Keys stay unique even where whole paths repeat: the level menu's numbered cups.
    int numbers = 0;
    for (const auto& [key, text] : ui.items()) numbers += key.find("LevelNumber") != std::string::npos;
    EXPECT_GE(numbers, 2) << ui.dump();

    // A press on the price is a press on its button: the first upgrade is bought.
    std::string energyPrice;
    for (const auto& [key, text] : ui.items())
        if (key.find("UpgradeEnergyButton") != std::string::npos && key.find("/Price") != std::string::npos) energyPrice = key;
    ASSERT_FALSE(energyPrice.empty()) << ui.dump();
    args = open;
    args.insert(args.end(), {"--click", "2.5:" + energyPrice, "--until", "3"});
    SimProcess bought = SimProcess::Run(args);
    ExpectWellFormed(bought);
    EXPECT_FALSE(bought.Matching("save", "key", "LEVELEnergy").empty()) << bought.output;
}

// Keys type into the text field being edited, as a keyboard does: the settings' light-vibration
// strength is typed, saved, and shown again when the panel next opens.
TEST_F(SortwellSimTest, KeysTypeIntoTheFocusedField) {
    const std::vector<std::string> typing = {"--set", "First=1", "--click", "1:MenuSettingsButton", "--click", "2:AmplitudeInput",
                                             "--key", "2.2:Backspace", "--key", "2.3:Backspace", "--key", "2.4:Backspace",
                                             "--key", "2.5:7", "--key", "2.6:5", "--key", "2.7:X"};
    std::vector<std::string> args = typing;
    args.insert(args.end(), {"--until", "3"});
    SimProcess typed = SimProcess::Run(args);
    ExpectWellFormed(typed);
    // The field takes digits only, and shows its caret while it is being edited.
    EXPECT_EQ(typed.Board()["ui"]["AmplitudeInput/Text"], "75|") << typed.Board()["ui"].dump();

    args = typing;
    args.insert(args.end(), {"--click", "3:SaveVibrationButton", "--click", "3.5:CloseSettingsButton", "--click",
                             "5:MenuSettingsButton", "--until", "6"});
    SimProcess saved = SimProcess::Run(args);
    ExpectWellFormed(saved);
    EXPECT_EQ(saved.Board()["ui"]["AmplitudeInput/Text"], "75") << saved.Board()["ui"].dump();

    // Without a focused field the same keys type nothing.
    SimProcess unfocused = SimProcess::Run({"--set", "First=1", "--click", "1:MenuSettingsButton", "--key", "2.5:7", "--until", "3"});
    ExpectWellFormed(unfocused);
    EXPECT_NE(unfocused.Board()["ui"]["AmplitudeInput/Text"], "7") << unfocused.Board()["ui"].dump();
}

TEST_F(SortwellSimTest, TerminationStopsTheRunAndStillReportsTheBoard) {
    SimProcess run = SimProcess::Run(Fixture({"--until", "100000"}), /*stopAfterFirstLine=*/true);
    ExpectWellFormed(run);
    EXPECT_LT(run.Board()["t"].get<double>(), 100000.0);
}

// A run stopped before a press is due names that press and does not exit as passed.
TEST_F(SortwellSimTest, PressesAStoppedRunNeverMadeAreNamed) {
    SimProcess run = SimProcess::Run(Fixture({"--tap", "99999:belt=0", "--key", "99998:C", "--until", "100000"}),
                                     /*stopAfterFirstLine=*/true);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    ASSERT_FALSE(run.Board().is_null()) << run.output;
    for (const char* what : {"--tap 99999:belt=0 (at 99999.000 s) not made: the run stopped at",
                             "--key 99998:C (at 99998.000 s) not made"})
        EXPECT_NE(run.errors.find(what), std::string::npos) << run.errors;
}

} // namespace
