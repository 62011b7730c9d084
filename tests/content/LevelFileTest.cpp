/*
 * Feeds level files to ShippedLevels::Load and checks which are accepted and what the error says
 * about the rest. The JSON text is put together from small builders, written to a temporary file
 * by the fixture and loaded from there like any other file. Most refused files break one rule
 * each, and the message must name the place in the file. One file at the upper limits and the
 * shipped file itself show that the rules do not refuse too much.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "content/ShippedLevels.h"

namespace Sortwell {
namespace {

// A level file written to a temporary folder, removed again with the fixture.
class LevelFileTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& text) {
        // The test's name is part of the file name, so tests running side by side do not overwrite
        // each other. A second Write in the same test replaces the first file.
        path = std::filesystem::temp_directory_path() /
               ("sortwell-levels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anyone loads it.
        std::ofstream(path) << text;
        return path;
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a test that wrote nothing still ends
        // cleanly. Only the file named by path is removed, so path must never be set to the
        // shipped file.
        std::filesystem::remove(path, ignored);
    }
    std::filesystem::path path;
};

// One belt of red cups and trays with as many places.
std::string BeltWith(int cups) {
    std::string list, trays;
    for (int i = 0; i < cups; ++i) list += std::string(i ? "," : "") + R"({"color":"Red"})";
    // Steps by four places, so the number of trays is rounded up: 8 cups give two Slot4 trays and
    // 9 give three.
    for (int placed = 0; placed < cups; placed += 4) trays += std::string(placed ? "," : "") + R"({"trayType":"Slot4","color":"Red"})";
    return R"({"levels":[{"trayLines":[{"trays":[)" + trays +
           R"(]}],"conveyorBelts":[{"type":"ConveyorBelt1","position":[0,0,-6],"cups":[)" + list + "]}]}]}";
}

TEST_F(LevelFileTest, ContentTheTemplatesCannotHoldIsRefusedAtLoadNamingTheField) {
    const int places = ShippedLevels::Capacities().cupPlaces[0];
    // The streamed message is evaluated only on failure, after Write has set path, so it reads the
    // same file again.
    EXPECT_TRUE(ShippedLevels::Load(Write(BeltWith(places))).ok) << ShippedLevels::Load(path).error;

    // One cup past the belt's limit is the smallest file that must fail. The database has to come
    // back empty, so no half-read level can be used.
    const LoadResult over = ShippedLevels::Load(Write(BeltWith(places + 1)));
    EXPECT_FALSE(over.ok);
    EXPECT_TRUE(over.database.levels.empty());
    EXPECT_NE(over.error.find("levels[0].conveyorBelts[0].cups"), std::string::npos) << over.error;
    EXPECT_NE(over.error.find(path.string()), std::string::npos) << over.error;
}

// Content that could be neither won nor lost, or that the board cannot show, is refused when the
// file is read, naming the file, the level and what is wrong; the shipped file itself passes.
TEST_F(LevelFileTest, LevelsThatCouldNotEndOrCannotBeShownAreRefusedAtLoad) {
    const LoadResult shipped = ShippedLevels::Load(ShippedLevels::DefaultPath());
    ASSERT_TRUE(shipped.ok) << shipped.error;
    std::ifstream in(ShippedLevels::DefaultPath());
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of a string.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    const std::string red = R"({"color":"Red"})";
    // With reds at 0 the cup list comes out empty but valid, which the case without cups relies
    // on.
    const auto belt = [&](const std::string& type, const std::string& position, int reds, const std::string& rotation = "[0,0,0]") {
        std::string cups;
        for (int i = 0; i < reds; ++i) cups += std::string(i ? "," : "") + red;
        return R"({"type":")" + type + R"(","position":)" + position + R"(,"rotation":)" + rotation + R"(,"cups":[)" + cups + "]}";
    };
    const auto level = [](const std::string& lines, const std::string& belts) {
        return R"({"levels":[{"trayLines":[)" + lines + R"(],"conveyorBelts":[)" + belts + "]}]}";
    };
    const std::string redLine = R"({"trays":[{"trayType":"Slot3","color":"Red"}]})";
    std::string manyBelts;
    // Only the first belt has cups, three reds for the three places of redLine, so the colours
    // still balance. The expected complaint is the number of belts.
    for (int b = 0; b < 31; ++b) manyBelts += std::string(b ? "," : "") + belt("ConveyorBelt1", "[0,0,-6]", b == 0 ? 3 : 0);

    // The shipped file with one red cup of its first level gone: the red trays could never fill.
    std::string oneRedShort = text;
    // Must match the shipped file character for character, spaces included. The trailing comma
    // goes with the cup, so the list is still valid JSON after the cut.
    const std::string redCup = R"({"color": "Red", "hide": false}, )";
    // Guards the erase below, which would throw if the text were not found.
    ASSERT_NE(oneRedShort.find(redCup), std::string::npos);
    oneRedShort.erase(oneRedShort.find(redCup), redCup.size());

    struct Case {
        const char* what;
        std::string file;
        std::string expected;
    };
    // The cup counts are matched to the tray places where balance is not the point: four Slot3
    // lines make 12 places and get 12 reds. The expected text may be just a fragment, such as a
    // single coordinate.
    const Case cases[] = {
        {"one red short", oneRedShort, "levels[0]: Red has"},
        {"more cups than places", level(redLine, belt("ConveyorBelt1", "[0,0,-6]", 4)),
         "levels[0]: Red has 4 cups but 3 tray places; the level could never be won"},
        {"a belt without cups", level(redLine, belt("ConveyorBelt1", "[0,0,-6]", 3) + "," + belt("ConveyorBelt1", "[2,0,-6]", 0)),
         "levels[0].conveyorBelts[1].cups: no cups"},
        {"a belt far to the right", level(redLine, belt("ConveyorBelt1", "[9,0,-6]", 3)),
         "levels[0].conveyorBelts[0]: its body reaches x = 8.6, outside the belt area"},
        {"a belt over the waiting slots", level(redLine, belt("ConveyorBelt1", "[0,0,-3]", 3)), "z = 1.6"},
        {"an arrow turned out of the area", level(redLine, belt("ConveyorBelt1", "[4.6,0,-6]", 3, "[0,270,0]")),
         "its arrow reaches x = 5.7"},
        {"a belt high above the board", level(redLine, belt("ConveyorBelt1", "[0,3,-6]", 3)), "reaches y = "},
        {"four tray lines", level(redLine + "," + redLine + "," + redLine + "," + redLine, belt("ConveyorBelt2", "[0,0,-9]", 12)),
         "levels[0].trayLines: 4 tray lines, more than the 3 the board shows"},
        {"thirty-one belts", level(redLine, manyBelts), "levels[0].conveyorBelts: 31 belts, more than the 30 the board shows"},
        {"no trays at all", level("", ""), "levels[0]: no trays; the level could never be won"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadResult result = ShippedLevels::Load(Write(c.file));
        EXPECT_FALSE(result.ok);
        // rfind with start 0 only matches at the very beginning, so the message has to open with
        // the file's path.
        EXPECT_EQ(result.error.rfind(path.string() + ": ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }

    std::string sevenTrays;
    for (int t = 0; t < 7; ++t) sevenTrays += std::string(t ? "," : "") + R"({"trayType":"Slot3","color":"Red"})";
    // Seven Slot3 trays have 21 places against 12 cups, yet the message must name the tray count.
    const LoadResult seven = ShippedLevels::Load(Write(level(R"({"trays":[)" + sevenTrays + "]}", belt("ConveyorBelt2", "[0,0,-9]", 12))));
    EXPECT_NE(seven.error.find("levels[0].trayLines[0].trays: 7 trays, more than the 6 places of a tray line"), std::string::npos)
        << seven.error;
}

// A file at every cap loads: three lines of six trays, thirty belts, belts on the edges.
TEST_F(LevelFileTest, AFileAtTheCapsLoads) {
    std::string lines;
    for (int l = 0; l < 3; ++l) {
        lines += std::string(l ? "," : "") + R"({"trays":[)";
        for (int t = 0; t < 6; ++t) lines += std::string(t ? "," : "") + R"({"trayType":"Slot3","color":"Red"})";
        lines += "]}";
    }
    // 54 places: thirty belts, the first twenty-four holding two reds, the last six one.
    std::string belts;
    for (int b = 0; b < 30; ++b) {
        // Eleven belts fill a row from x = -4.6 to 4.6, and the integer division lifts each
        // further row by 0.8. Belt 10 lies at x 4.6, y 0; belt 11 starts again at x -4.6, y 0.8;
        // belt 29 ends at x 1.84, y 1.6.
        const float x = -4.6f + 0.92f * static_cast<float>(b % 11);
        const float y = 0.8f * static_cast<float>(b / 11);
        // 24 belts with two cups and 6 with one make 48 + 6 = 54, matching 3 lines of 6 trays with
        // 3 places, so the balance check passes too.
        const std::string cups = b < 24 ? R"({"color":"Red"},{"color":"Red"})" : R"({"color":"Red"})";
        belts += std::string(b ? "," : "") + R"({"type":"ConveyorBelt1","position":[)" + std::to_string(x) + "," +
                 std::to_string(y) + R"(,-9.9],"cups":[)" + cups + "]}";
    }
    const LoadResult result = ShippedLevels::Load(Write(R"({"levels":[{"trayLines":[)" + lines + R"(],"conveyorBelts":[)" + belts + "]}]}"));
    EXPECT_TRUE(result.ok) << result.error;
}

TEST_F(LevelFileTest, ABrokenFileIsRefusedWithTheLoadersMessage) {
    // An unknown belt type must be reported at its own field. The level has no trays or cups
    // either, so this also shows that the type is named in spite of those.
    const LoadResult broken = ShippedLevels::Load(Write(R"({"levels":[{"trayLines":[],"conveyorBelts":[{"type":"Belt9","position":[0,0,0],"cups":[]}]}]})"));
    EXPECT_FALSE(broken.ok);
    EXPECT_NE(broken.error.find("levels[0].conveyorBelts[0].type"), std::string::npos) << broken.error;
}

} // namespace
} // namespace Sortwell
