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
         }) {
        EXPECT_NE(output.text.find(expected), std::string::npos) << "missing: " << expected << "\n" << output.text;
    }
    EXPECT_EQ(output.text.find("levels[7]"), std::string::npos) << "a clean level was blamed\n" << output.text;

    const Output json = RunLevels({"check", path.string(), "--json"});
    EXPECT_EQ(json.status, 1);
    EXPECT_NE(json.text.find("\"ok\":false"), std::string::npos) << json.text;
    // Level 4's second belt lies over its first.
    EXPECT_NE(json.text.find("[[1],[]]"), std::string::npos) << json.text;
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
