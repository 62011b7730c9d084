#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ToolProcess.h"
#include "content/ShippedLevels.h"
#include "game/level/LevelLoader.h"

using namespace LevelsKit;

namespace {

std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("sortwell-levels-" + name);
    std::ofstream(path) << text;
    return path;
}

std::string Cups(const std::string& color, int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += std::string(i ? "," : "") + "{\"color\":\"" + color + "\"}";
    return list;
}

std::string Belt(const std::string& type, const std::string& position, const std::string& cups) {
    return "{\"type\":\"" + type + "\",\"position\":" + position + ",\"cups\":[" + cups + "]}";
}

std::string Tray(const std::string& kind, const std::string& color) {
    return "{\"trayType\":\"" + kind + "\",\"color\":\"" + color + "\"}";
}

std::string Level(const std::string& lines, const std::string& belts) {
    return "{\"trayLines\":[" + lines + "],\"conveyorBelts\":[" + belts + "]}";
}

// A clean level: three red cups for one red tray, on one free belt.
const std::string GoodLevel =
    Level("{\"trays\":[" + Tray("Slot3", "Red") + "]}", Belt("ConveyorBelt1", "[0,0,-6.5]", Cups("Red", 3)));

} // namespace

// A file of broken levels: every problem is named with its place, one line each, and the check
// says so by its exit status.
TEST(CheckCommand, NamesEveryProblemOfABrokenFile) {
    std::vector<std::string> levels(12, GoodLevel);
    levels[0] = Level("{\"trays\":[" + Tray("Slot3", "Red") + "]}", Belt("ConveyorBelt1", "[0,0,-6.5]", Cups("Red", 2)));
    levels[1] = Level("{\"trays\":[" + Tray("Slot3", "Red") + "," + Tray("Slot3", "Red") + "]}",
                      Belt("ConveyorBelt1", "[0,0,-6.5]", Cups("Red", 6)));
    levels[2] = Level("{\"trays\":[" + Tray("Slot3", "Red") + "]}",
                      Belt("ConveyorBelt1", "[0,0,-6.5]", Cups("Red", 3)) + "," + Belt("ConveyorBelt1", "[2,0,-6.5]", ""));
    std::string sevenTrays;
    for (int i = 0; i < 7; ++i) sevenTrays += std::string(i ? "," : "") + Tray("Slot3", "Red");
    levels[3] = Level("{\"trays\":[" + sevenTrays + "]}", Belt("ConveyorBelt2", "[0,0,-8]", Cups("Red", 12)) + "," +
                                                              Belt("ConveyorBelt2", "[2,0,-8]", Cups("Red", 9)));
    // The belt on top crosses only the far end of a belt that carries two cups near its front.
    levels[4] = Level("{\"trays\":[" + Tray("Slot4", "Red") + "]}",
                      Belt("ConveyorBelt2", "[0,0,-8]", Cups("Red", 2)) +
                          ",{\"type\":\"ConveyorBelt1\",\"position\":[-1.5,0.5,-3],\"rotation\":[0,90,0],\"cups\":[" +
                          Cups("Red", 2) + "]}");
    levels[5] = Level("{\"trays\":[]}", Belt("ConveyorBelt1", "[0,0,-6.5]", Cups("Red", 3)));
    levels[6] = Level("{\"trays\":[" + Tray("Slot3", "Red") + "]}", Belt("ConveyorBelt1", "[0,0,-6.5]", Cups("Red", 9)));
    // Tilted a little about x and z, which the game plays but the cover rule cannot judge; and
    // a half turn written as two, which lies flat.
    const std::string redTray = "{\"trays\":[" + Tray("Slot3", "Red") + "]}";
    levels[8] = Level(redTray, "{\"type\":\"ConveyorBelt1\",\"position\":[0,0.8,-6.5],\"rotation\":[4,0,6],\"cups\":[" +
                                   Cups("Red", 3) + "]}");
    levels[9] = Level(redTray, "{\"type\":\"ConveyorBelt1\",\"position\":[0,0,-3],\"rotation\":[180,0,180],\"cups\":[" +
                                   Cups("Red", 3) + "]}");
    // A straight belt two layers up, over the top arm of an L by half a strip: the camera draws
    // it a strip's width further up the screen, clear of the belt it shuts.
    levels[11] = Level("{\"trays\":[" + Tray("Slot6", "Red") + "]}",
                       Belt("ConveyorBelt3", "[0.6,0,-3.8]", Cups("Red", 3)) +
                           ",{\"type\":\"ConveyorBelt2\",\"position\":[3,1.6,-1.1],\"rotation\":[0,270,0],\"cups\":[" +
                           Cups("Red", 3) + "]}");
    std::string file = "{\"levels\":[";
    for (std::size_t i = 0; i < levels.size(); ++i) file += (i ? "," : "") + levels[i];
    file += "]}";
    const std::filesystem::path path = WriteFile("broken.json", file);

    const Output output = RunLevels({"check", path.string()});
    EXPECT_EQ(output.status, 1) << output.text;
    const std::string name = path.string() + ": ";
    for (const std::string& expected : {
             name + "levels[0]: Red has 2 cups but 3 tray places",
             name + "levels[2].conveyorBelts[1].cups: an empty belt",
             name + "levels[3].trayLines[0].trays: 7 trays, more than the 6 places of a tray line",
             name + "levels[4].conveyorBelts[1]: lies over belt 0 only where it has no cups",
             name + "levels[5].trayLines[0]: a tray line with no trays",
             name + "levels[6].conveyorBelts[0].cups: 9 cups, more than the 8 places of a ConveyorBelt1 belt",
             name + "levels[10]: the tutorial step on covered belts points at one, and there is none",
             name + "levels[8].conveyorBelts[0].rotation: rotation [4, 0, 6] tilts the belt 7.2 degrees off the board; "
                    "turn belts about y only",
             name + "levels[11]: belt 1 lies over belt 0 but is drawn clear of it at 9:16",
         }) {
        EXPECT_NE(output.text.find(expected), std::string::npos) << "missing: " << expected << "\n" << output.text;
    }
    // Lines come level by level, the tutorial's and the screens' among the others.
    const std::size_t eighth = output.text.find(name + "levels[8]");
    const std::size_t tenth = output.text.find(name + "levels[10]");
    const std::size_t eleventh = output.text.find(name + "levels[11]");
    EXPECT_TRUE(eighth < tenth && tenth < eleventh) << output.text;
    for (const char* clean : {"levels[7]", "levels[9]"})
        EXPECT_EQ(output.text.find(clean), std::string::npos) << "a clean level was blamed\n" << output.text;

    const Output json = RunLevels({"check", path.string(), "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.text.find("\"ok\":false"), std::string::npos) << json.text;
    // Level 4's second belt lies over its first.
    EXPECT_NE(json.text.find("[[1],[]]"), std::string::npos) << json.text;
}

// A malformed field (an unknown colour, an unknown belt kind) is one problem among the others,
// not the end of the check.
TEST(CheckCommand, AMalformedFieldDoesNotHideTheOtherProblems) {
    std::vector<std::string> levels(12, GoodLevel);
    levels[0] = Level("{\"trays\":[" + Tray("Slot3", "Red") + "]}", Belt("ConveyorBelt1", "[0,0,-6.5]", Cups("Red", 2)));
    levels[2] = Level("{\"trays\":[" + Tray("Slot3", "Red") + "]}", Belt("ConveyorBelt1", "[0,0,-6.5]", Cups("Teal", 3)));
    levels[3] = Level("{\"trays\":[" + Tray("Slot3", "Red") + "]}",
                      Belt("ConveyorBelt1", "[0,0,-6.5]", Cups("Red", 3)) + "," + Belt("ConveyorBelt1", "[2,0,-6.5]", ""));
    levels[4] = Level("{\"trays\":[" + Tray("Slot3", "Red") + "]}", Belt("ConveyorBelt9", "[0,0,-6.5]", Cups("Red", 3)));
    std::string file = "{\"levels\":[";
    for (std::size_t i = 0; i < levels.size(); ++i) file += (i ? "," : "") + levels[i];
    file += "]}";
    const std::filesystem::path path = WriteFile("malformed.json", file);

    const Output output = RunLevels({"check", path.string()});
    EXPECT_EQ(output.status, 1) << output.text;
    const std::string name = path.string() + ": ";
    const std::vector<std::string> expected = {
        name + "levels[0]: Red has 2 cups but 3 tray places\n",
        name + "levels[2].conveyorBelts[0].cups[0].color: \"Teal\" is not a colour\n",
        name + "levels[2].conveyorBelts[0].cups[1].color: \"Teal\" is not a colour\n",
        name + "levels[3].conveyorBelts[1].cups: an empty belt",
        name + "levels[4].conveyorBelts[0].type: \"ConveyorBelt9\" is not a belt kind\n",
    };
    std::size_t at = 0;
    for (const std::string& line : expected) {
        const std::size_t found = output.text.find(line);
        EXPECT_NE(found, std::string::npos) << "missing: " << line << "\n" << output.text;
        if (found != std::string::npos) {
            EXPECT_GE(found, at) << "out of order: " << line << "\n" << output.text;
        }
        at = found == std::string::npos ? at : found;
    }
    // What a malformed level would mean is unknown, so nothing else is guessed about it.
    EXPECT_EQ(output.text.find("levels[2]: "), std::string::npos) << output.text;
    EXPECT_EQ(output.text.find("levels[4]: "), std::string::npos) << output.text;

    const Output json = RunLevels({"check", path.string(), "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.text.find("\"where\":\"levels[4].conveyorBelts[0].type\""), std::string::npos) << json.text;
    // Covers per level, a malformed one empty, so each list stays at its level's index.
    EXPECT_NE(json.text.find("\"coveredBy\":[[[]],[[]],[],[[],[]],[],[[]]"), std::string::npos) << json.text;
}

// How many levels a file holds: none is refused as the game refuses it; a one-level draft is
// clean; up to ten plays, with a note of what happens after the last that does not fail the check.
TEST(CheckCommand, SaysWhatTheGameDoesWithAShortFile) {
    const struct {
        int levels;
        int status;  // -1: the copies' own tutorial problems decide it
        const char* line;
    } cases[] = {
        {0, 1, ": levels: no levels: the game refuses the file"},
        {1, 0, nullptr},  // a draft
        {2, -1, ": note: levels: 2 levels: after levels[1] is won the game starts over from levels[0]"},
        {10, -1, ": note: levels: 10 levels: after levels[9] is won the game starts over from levels[0]"},
        {11, -1, nullptr},
    };
    for (const auto& c : cases) {
        std::string file = "{\"levels\":[";
        for (int i = 0; i < c.levels; ++i) file += (i ? "," : "") + GoodLevel;
        file += "]}";
        const std::filesystem::path path = WriteFile("short" + std::to_string(c.levels) + ".json", file);
        const Output output = RunLevels({"check", path.string()});
        SCOPED_TRACE(file);
        if (c.status >= 0) {
            EXPECT_EQ(output.status, c.status) << output.text;
        }
        if (c.line) {
            EXPECT_NE(output.text.find(path.string() + c.line), std::string::npos) << output.text;
        } else {
            EXPECT_EQ(output.text.find(": levels: "), std::string::npos) << output.text;
        }
    }
}

TEST(CheckCommand, AFileTheGameCannotReadIsOneProblem) {
    const std::filesystem::path path = WriteFile("unreadable.json", "{\"levels\": [ {\"trayLines\": 3} ]}");
    const Output output = RunLevels({"check", path.string()});
    EXPECT_EQ(output.status, 1);
    EXPECT_NE(output.text.find(path.string() + ": levels[0].trayLines"), std::string::npos) << output.text;
    EXPECT_EQ(RunLevels({"check", "/no/such/file.json"}).status, 1);
}

TEST(CheckCommand, BadOptionsAreRefusedWithTheirReason) {
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{}, "name a command"},
        {{"play"}, "\"play\" is not a command"},
        {{"check"}, "FILE is missing"},
        {{"solve", "levels.json"}, "--level N"},
        {{"solve", "levels.json", "--level", "-1"}, "not a level index"},
        {{"check", "levels.json", "--level", "2"}, "unknown option --level"},
        {{"render", "levels.json", "--level", "1"}, "--out"},
        {{"render", "levels.json", "--level", "1", "--out", "a.png", "--screen", "10x"}, "WIDTHxHEIGHT"},
        // The same sides as the game's window and the runner.
        {{"render", "levels.json", "--level", "1", "--out", "a.png", "--screen", "32x32"}, "each 64 to 16384"},
        {{"generate", "--seed", "1"}, "--band"},
    };
    for (const auto& c : cases) {
        const Output output = RunLevels(c.args);
        EXPECT_EQ(output.status, 2) << output.text;
        EXPECT_NE(output.text.find(c.reason), std::string::npos) << output.text;
    }
    for (const char* command : {"check", "solve", "stats", "render", "generate"}) {
        const Output help = RunLevels({command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.text.find(std::string("usage: sortwell-levels ") + command), std::string::npos) << help.text;
    }
}

// In the game, a one-level draft plays, is won, and after Next plays again from its start
// instead of leaving an endless empty board; a file with no level at all is refused.
TEST(DraftFile, OneLevelPlaysAgainAfterItIsWonAndNoLevelIsRefused) {
    const std::filesystem::path one = WriteFile("draft1.json", "{\"levels\":[" + GoodLevel + "]}");
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "sortwell-levels-draft1.sqlite";
    std::filesystem::remove(prefs);
    const Output played = Sim({"--levels", one.string(), "--prefs", prefs.string(), "--autoplay", "--click",
                               "6:NextLevelButton", "--until", "14"});
    std::filesystem::remove(prefs);
    EXPECT_EQ(played.status, 0) << played.text;
    std::size_t wins = 0;
    for (std::size_t at = 0; (at = played.text.find("\"value\":\"LEVELCOMPLETE\"", at)) != std::string::npos; ++at) ++wins;
    EXPECT_EQ(wins, 2u) << played.text;
    EXPECT_EQ(played.text.find("\"key\":\"LEVEL\",\"value\":2"), std::string::npos) << played.text;

    const std::filesystem::path none = WriteFile("draft0.json", "{\"levels\":[]}");
    const Output refused = Sim({"--levels", none.string(), "--until", "1"});
    EXPECT_EQ(refused.status, 2) << refused.text;
    EXPECT_NE(refused.text.find(none.string() + ": levels: no levels"), std::string::npos) << refused.text;
}
