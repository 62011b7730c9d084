/*
 * Tests reading level files as JSON and writing them back. Strict loading, from a string or a
 * file, gives either the whole database or one message that names the source, the path of the
 * faulty value and the problem, with no levels. The reporting variant reads on past faulty fields
 * and collects them level by level. Small builders wrap a broken tray, cup or belt in an otherwise
 * sound level at known indexes, so tables of texts can be compared with exact messages. File tests
 * work in a temporary folder that the fixture creates and removes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/level/LevelLoader.h"

using namespace Sortwell;

namespace {

// Every field away from its default, lists long enough that a reversed or shuffled order shows.
LevelsDatabase Sample() {
    LevelsDatabase database;

    LevelData first;
    first.trayLines.push_back({{{TypeTray::Slot3, TypeColor::Red, false},
                                {TypeTray::Slot8, TypeColor::none, true},
                                {TypeTray::Slot4, TypeColor::Yellow, false}}});
    first.trayLines.push_back({{{TypeTray::Slot6, TypeColor::Purple, true}}});
    ConveyorBeltData belt;
    belt.type = TypeConveyorBelt::ConveyorBelt3;
    // Numbers such as 0.1f and 0.333f are not exact in binary, so the reloaded database is equal
    // only if the writer gives enough digits to bring back the same float.
    belt.position = {1.5f, -2.25f, 0.1f};
    belt.rotation = {0.0f, 90.0f, -45.5f};
    belt.size = {3.0f, 1.0f, 0.333f};
    belt.cups = {{TypeColor::Green, false}, {TypeColor::Blue, true}, {TypeColor::Pink, false},
                 {TypeColor::Orange, true}};
    first.conveyorBelts.push_back(belt);
    ConveyorBeltData second;
    second.type = TypeConveyorBelt::ConveyorBelt4;
    second.position = {-7.0f, 0.0f, 12.0f};
    first.conveyorBelts.push_back(second);
    database.levels.push_back(first);

    database.levels.push_back({});  // an empty level is still a level

    LevelData third;
    // A belt with a Red cup and no tray line at all still loads: the loader judges the form of the
    // file, not whether cups and trays match.
    third.conveyorBelts.push_back({});
    third.conveyorBelts.back().type = TypeConveyorBelt::ConveyorBelt2;
    third.conveyorBelts.back().cups = {{TypeColor::Red, true}};
    database.levels.push_back(third);
    return database;
}

TEST(LevelLoader, WrittenDatabaseLoadsBackEqual) {
    const LevelsDatabase original = Sample();
    const std::string text = LevelLoader::WriteToString(original);
    const LoadResult loaded = LevelLoader::LoadFromString(text, "sample.json");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_TRUE(loaded.error.empty());
    EXPECT_EQ(loaded.database, original);
    // Writing the reloaded data gives the same text byte for byte, so loading and saving a file
    // the writer made does not alter it.
    EXPECT_EQ(LevelLoader::WriteToString(loaded.database), text);
}

TEST(LevelLoader, HandWrittenLevelKeepsOrderAndFillsOmittedKeys) {
    // The second tray and the first cup leave out hide, and the belt leaves out rotation and size;
    // the required keys are all present. The position mixes whole numbers and a fraction, which
    // must all arrive as floats.
    const char* text = R"({
      "levels": [
        { "trayLines": [
            { "trays": [ { "trayType": "Slot8", "color": "Blue", "hide": true },
                         { "trayType": "Slot3", "color": "Red" } ] },
            { "trays": [] } ],
          "conveyorBelts": [
            { "type": "ConveyorBelt2", "position": [1, 2.5, -3],
              "cups": [ { "color": "Pink" }, { "color": "none", "hide": true }, { "color": "Pink", "hide": false } ] } ] },
        { "trayLines": [], "conveyorBelts": [] }
      ]
    })";
    const LoadResult loaded = LevelLoader::LoadFromString(text, "levels.json");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    ASSERT_EQ(loaded.database.levels.size(), 2u);

    const LevelData& level = loaded.database.levels[0];
    ASSERT_EQ(level.trayLines.size(), 2u);
    EXPECT_EQ(level.trayLines[0].trays,
              (std::vector<TrayData>{{TypeTray::Slot8, TypeColor::Blue, true}, {TypeTray::Slot3, TypeColor::Red, false}}));
    EXPECT_TRUE(level.trayLines[1].trays.empty());

    ASSERT_EQ(level.conveyorBelts.size(), 1u);
    const ConveyorBeltData& belt = level.conveyorBelts[0];
    EXPECT_EQ(belt.type, TypeConveyorBelt::ConveyorBelt2);
    EXPECT_EQ(belt.position, glm::vec3(1.0f, 2.5f, -3.0f));
    EXPECT_EQ(belt.rotation, glm::vec3(0.0f)) << "an omitted rotation is zero";
    EXPECT_EQ(belt.size, glm::vec3(0.0f)) << "an omitted size is zero";
    EXPECT_EQ(belt.cups, (std::vector<CupData>{{TypeColor::Pink, false}, {TypeColor::none, true}, {TypeColor::Pink, false}}));

    EXPECT_EQ(loaded.database.levels[1], LevelData{});
}

// The loader accepts zero levels because the text is well formed; refusing such a database is left
// to ValidateContent.
TEST(LevelLoader, EmptyLevelListIsAValidDatabase) {
    const LoadResult loaded = LevelLoader::LoadFromString(R"({"levels": []})", "levels.json");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_TRUE(loaded.database.levels.empty());
}

// One row of a table: a label printed when a check fails, the input, and the full error text,
// which is compared for equality rather than searched.
struct BrokenCase {
    const char* what;
    std::string text;
    std::string expected;
};

// A level list whose last level is `level`, behind two empty ones, so messages must carry index 2.
std::string ThirdLevel(const std::string& level) {
    return R"({"levels": [{"trayLines": [], "conveyorBelts": []}, {"trayLines": [], "conveyorBelts": []}, )" + level +
           "]}";
}

std::string BeltLevel(const std::string& belt) {
    return ThirdLevel(R"({"trayLines": [], "conveyorBelts": [)" + belt + "]}");
}

// A sound tray goes in front, so faults in the given one must be reported at trays[1]; an index
// stuck at 0 would show.
std::string TrayLevel(const std::string& tray) {
    return ThirdLevel(R"({"trayLines": [{"trays": [{"trayType": "Slot3", "color": "Red"}, )" + tray +
                      R"(]}], "conveyorBelts": []})");
}

const std::string GoodCup = R"({"color": "Red"})";

// The given cup comes second, after GoodCup, for the same reason: its faults belong to cups[1].
std::string CupBelt(const std::string& cup) {
    return BeltLevel(R"({"type": "ConveyorBelt1", "position": [0, 0, 0], "cups": [)" + GoodCup + ", " + cup + "]}");
}

// Several rows settle which of two faults is named. A misspelt colour key also leaves color
// missing, and the unknown key is the one reported. A number too large for a double is reported
// before the unknown key x that holds it. Repeated keys are refused, even though many JSON readers
// quietly keep just one of the two.
TEST(LevelLoader, BrokenInputGetsOneMessageNamingWhereAndWhat) {
    const std::string at = "levels.json: levels[2]";
    // Lines and columns count from 1. A bad literal is placed at the last character read: in four
    // spaces and {"trayLines": tru, the comma is column 22. A number too large for a double is
    // placed at its first digit or sign, so 1e400 after the 12 characters of {"levels": [ is at
    // column 13. Text that ends early is placed one past its end, also column 13 for those 12
    // characters. The limits differ too: 1e39 fits a double but not a float, whose maximum is near
    // 3.4e38, so its message has only a path.
    const BrokenCase cases[] = {
        // Names of kinds and colours.
        {"bad cup colour", CupBelt(R"({"color": "Teal"})"),
         at + ".conveyorBelts[0].cups[1].color: \"Teal\" is not a colour"},
        {"colour in the wrong case", CupBelt(R"({"color": "None"})"),
         at + ".conveyorBelts[0].cups[1].color: \"None\" is not a colour (names are case-sensitive: \"none\")"},
        {"escaped name stays on one line", CupBelt(R"({"color": "Re\nd"})"),
         at + R"(.conveyorBelts[0].cups[1].color: "Re\nd" is not a colour)"},
        {"bad tray colour", TrayLevel(R"({"trayType": "Slot3", "color": "Gray"})"),
         at + ".trayLines[0].trays[1].color: \"Gray\" is not a colour"},
        {"bad tray kind", TrayLevel(R"({"trayType": "Slot5", "color": "Red"})"),
         at + ".trayLines[0].trays[1].trayType: \"Slot5\" is not a tray kind"},
        {"bad belt kind", BeltLevel(R"({"type": "ConveyorBelt5", "position": [0, 0, 0], "cups": []})"),
         at + ".conveyorBelts[0].type: \"ConveyorBelt5\" is not a belt kind"},

        // Unknown and repeated keys, at every depth.
        {"unknown top-level key", R"({"levels": [], "version": 2})", "levels.json: version: unknown key"},
        {"unknown level key", ThirdLevel(R"({"trayLines": [], "conveyorBelts": [], "belts": []})"),
         at + ".belts: unknown key"},
        {"unknown key that is not a plain name", ThirdLevel(R"({"trayLines": [], "conveyorBelts": [], "tray lines": []})"),
         at + R"(["tray lines"]: unknown key)"},
        {"unknown tray line key", ThirdLevel(R"({"trayLines": [{"trays": [], "hide": true}], "conveyorBelts": []})"),
         at + ".trayLines[0].hide: unknown key"},
        {"misspelt tray key wins over the missing one", TrayLevel(R"({"trayType": "Slot3", "colour": "Red"})"),
         at + ".trayLines[0].trays[1].colour: unknown key"},
        {"unknown belt key", BeltLevel(R"({"type": "ConveyorBelt1", "position": [0, 0, 0], "cups": [], "speed": 1})"),
         at + ".conveyorBelts[0].speed: unknown key"},
        {"unknown cup key", CupBelt(R"({"color": "Red", "size": 1})"), at + ".conveyorBelts[0].cups[1].size: unknown key"},
        {"repeated cup key", CupBelt(R"({"color": "Red", "hide": true, "color": "Blue"})"),
         at + ".conveyorBelts[0].cups[1].color: key appears twice"},
        {"repeated top-level key", R"({"levels": [], "levels": []})", "levels.json: levels: key appears twice"},

        // Wrong types.
        {"levels not a list", R"({"levels": {}})", "levels.json: levels: expected an array, found an object"},
        {"level not an object", R"({"levels": [[]]})", "levels.json: levels[0]: expected an object, found an array"},
        {"cups not a list", BeltLevel(R"({"type": "ConveyorBelt1", "position": [0, 0, 0], "cups": "Red"})"),
         at + ".conveyorBelts[0].cups: expected an array, found a string"},
        {"cup not an object", CupBelt(R"("Red")"), at + ".conveyorBelts[0].cups[1]: expected an object, found a string"},
        {"hide as a string", CupBelt(R"({"color": "Red", "hide": "no"})"),
         at + ".conveyorBelts[0].cups[1].hide: expected true or false, found a string"},
        {"hide as a number", TrayLevel(R"({"trayType": "Slot3", "color": "Red", "hide": 0})"),
         at + ".trayLines[0].trays[1].hide: expected true or false, found a number"},
        {"colour as its number", CupBelt(R"({"color": 2})"),
         at + ".conveyorBelts[0].cups[1].color: expected a colour name, found a number"},
        {"tray kind as null", TrayLevel(R"({"trayType": null, "color": "Red"})"),
         at + ".trayLines[0].trays[1].trayType: expected a tray kind name, found null"},
        {"vector element not a number", BeltLevel(R"({"type": "ConveyorBelt1", "position": [0, "1", 0], "cups": []})"),
         at + ".conveyorBelts[0].position[1]: expected a number, found a string"},
        {"number beyond a float", BeltLevel(R"({"type": "ConveyorBelt1", "position": [0, 0, 1e39], "cups": []})"),
         at + ".conveyorBelts[0].position[2]: number is too large"},

        // Missing required keys.
        {"no levels", "{}", "levels.json: levels: missing required key"},
        {"level without belts", ThirdLevel(R"({"trayLines": []})"), at + ".conveyorBelts: missing required key"},
        {"tray line without trays", ThirdLevel(R"({"trayLines": [{}], "conveyorBelts": []})"),
         at + ".trayLines[0].trays: missing required key"},
        {"tray without kind", TrayLevel(R"({"color": "Red"})"), at + ".trayLines[0].trays[1].trayType: missing required key"},
        {"belt without position", BeltLevel(R"({"type": "ConveyorBelt1", "cups": []})"),
         at + ".conveyorBelts[0].position: missing required key"},
        {"belt without cups", BeltLevel(R"({"type": "ConveyorBelt1", "position": [0, 0, 0]})"),
         at + ".conveyorBelts[0].cups: missing required key"},
        {"cup without colour", CupBelt(R"({"hide": true})"), at + ".conveyorBelts[0].cups[1].color: missing required key"},

        // Vector lengths.
        {"short position", BeltLevel(R"({"type": "ConveyorBelt1", "position": [0, 0], "cups": []})"),
         at + ".conveyorBelts[0].position: expected 3 numbers, found 2"},
        {"long rotation", BeltLevel(R"({"type": "ConveyorBelt1", "position": [0, 0, 0], "rotation": [0, 0, 0, 0], "cups": []})"),
         at + ".conveyorBelts[0].rotation: expected 3 numbers, found 4"},
        {"size as one number", BeltLevel(R"({"type": "ConveyorBelt1", "position": [0, 0, 0], "size": 1, "cups": []})"),
         at + ".conveyorBelts[0].size: expected an array of 3 numbers, found a number"},

        // Not JSON, or not the right shape at the top.
        {"bad literal, error on line 3", "{\n  \"levels\": [\n    {\"trayLines\": tru, \"conveyorBelts\": []}\n  ]\n}",
         "levels.json: not valid JSON at line 3, column 22: syntax error while parsing value - invalid literal; "
         "last read: '\"trayLines\": tru,'"},
        {"trailing comma", "{\n  \"levels\": [],\n}",
         "levels.json: not valid JSON at line 3, column 1: syntax error while parsing object key - unexpected '}'; "
         "expected string literal"},
        {"unclosed", "{\"levels\": [", "levels.json: not valid JSON at line 1, column 13: syntax error while parsing value "
                                        "- unexpected end of input; expected '[', '{', or a literal"},
        {"text after the object", R"({"levels": []} x)",
         "levels.json: not valid JSON at line 1, column 16: syntax error while parsing value - invalid literal; "
         "last read: '\"levels\": []} x'; expected end of input"},
        {"number beyond a double", R"({"levels": [1e400]})",
         "levels.json: levels[0]: number 1e400 at line 1, column 13 is too large"},
        {"number beyond a double in a belt",
         "{\"levels\": [{\"trayLines\": [], \"conveyorBelts\": [\n  {\"type\": \"ConveyorBelt1\", \"position\": [0, -1e400, 0], \"cups\": []}]}]}",
         "levels.json: levels[0].conveyorBelts[0].position[1]: number -1e400 at line 2, column 45 is too large"},
        {"number beyond a double in an object", R"({"levels": [{"x": 1e999}]})",
         "levels.json: levels[0].x: number 1e999 at line 1, column 19 is too large"},
        {"not JSON at all", "\nlevels:\n", "levels.json: not valid JSON at line 2, column 1: syntax error while parsing value - "
                                         "invalid literal; last read: '<U+000A>l'"},
        {"empty text", "", "levels.json: empty; expected a JSON object with \"levels\""},
        {"only white space", " \n\t\r\n", "levels.json: empty; expected a JSON object with \"levels\""},
        {"top level is a list", "[]", "levels.json: expected an object at the top level, found an array"},
        {"top level is a string", R"("levels")", "levels.json: expected an object at the top level, found a string"},
    };
    for (const BrokenCase& c : cases) {
        const LoadResult loaded = LevelLoader::LoadFromString(c.text, "levels.json");
        EXPECT_FALSE(loaded.ok) << c.what;
        EXPECT_EQ(loaded.error, c.expected) << c.what << "\n" << c.text;
        EXPECT_TRUE(loaded.database.levels.empty()) << c.what << ": a refused file yields no levels";
    }
}

TEST(LevelLoader, OutsizeInputIsRefusedBeforeItCanExhaustTheStackOrMemory) {
    // A parser that calls itself once per bracket would use a stack frame for each of the 100000
    // levels. The limit is 64 levels deep, so the 65th bracket, at column 65, ends the reading.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The outer object counts as one level, so 63 brackets reach the limit of 64. The text before
    // them is 11 characters long, which puts the 64th bracket, the first one too deep, at column
    // 11 + 64 = 75.
    const std::string deepObjects = R"({"levels": )" + std::string(70, '[') + std::string(70, ']') + "}";
    // One byte over the cap is the smallest input it must refuse. Since the text is only spaces,
    // which otherwise gives the message for an empty file, the row also shows that size is checked
    // first.
    const std::string huge(LevelLoader::MaxFileBytes + 1, ' ');
    // The third row holds the same 200000 brackets inside a string value. They open nothing there,
    // so the depth count has to follow quotes, and the fault is just the unknown key x.
    const BrokenCase cases[] = {
        {"a hundred thousand brackets", deep, "levels.json: not valid JSON at line 1, column 65: nested deeper than 64 levels"},
        {"nesting inside the levels", deepObjects,
         "levels.json: not valid JSON at line 1, column 75: nested deeper than 64 levels"},
        {"brackets inside a string do not count", R"({"levels": [], "x": ")" + deep + "\"}", "levels.json: x: unknown key"},
        {"past the size cap", huge, "levels.json: larger than 8 MB, which no level file needs; it is not read"},
    };
    for (const BrokenCase& c : cases) {
        const LoadResult loaded = LevelLoader::LoadFromString(c.text, "levels.json");
        EXPECT_FALSE(loaded.ok) << c.what;
        EXPECT_EQ(loaded.error, c.expected) << c.what;
    }
}

TEST(LevelLoader, LongValuesAreCutInTheMessage) {
    const std::string longName(1 << 20, 'x');
    // The first 40 characters are kept, followed by the full length in bytes, 1 << 20 = 1048576.
    // The cut key appears in quotes and brackets although it consists of plain letters, unlike the
    // short key x elsewhere, which is written bare.
    const BrokenCase cases[] = {
        {"colour name", CupBelt(R"({"color": ")" + longName + "\"}"),
         "levels.json: levels[2].conveyorBelts[0].cups[1].color: \"" + std::string(40, 'x') +
             "...\" (1048576 bytes) is not a colour"},
        {"unknown key", R"({"levels": [], ")" + longName + "\": 1}",
         "levels.json: [\"" + std::string(40, 'x') + "...\" (1048576 bytes)]: unknown key"},
    };
    for (const BrokenCase& c : cases) {
        const LoadResult loaded = LevelLoader::LoadFromString(c.text, "levels.json");
        EXPECT_EQ(loaded.error, c.expected) << c.what;
    }
    // A path of many long keys keeps its start and its end.
    std::string nested = R"({"levels": [], "x": )";
    // Each key has 35 letters, within the 40 that are kept of a single name, so only the path as a
    // whole can be shortened. Uncut it would be 1 + 30 * 36 = 1081 characters. The letters run
    // from a to z and start again, so i = 29 gives 29 % 26 = 3, a key of d's at the end.
    for (int i = 0; i < 30; ++i) nested += "{\"" + std::string(35, static_cast<char>('a' + i % 26)) + "\": ";
    // All 30 inner objects and the outer one are closed, and 31 levels stay under the limit of 64,
    // so the number is what gets reported.
    nested += "1e999" + std::string(30, '}') + "}";
    const LoadResult deepPath = LevelLoader::LoadFromString(nested, "levels.json");
    EXPECT_LT(deepPath.error.size(), 400u) << deepPath.error;
    EXPECT_EQ(deepPath.error.rfind("levels.json: x.aaaa", 0), 0u) << deepPath.error;
    EXPECT_NE(deepPath.error.find("ddd: number 1e999 at line 1, column "), std::string::npos) << deepPath.error;

    // The parser's own echo of what it read last.
    const LoadResult unclosed = LevelLoader::LoadFromString(R"({"levels": [], "x": )" + longName + "}", "levels.json");
    EXPECT_FALSE(unclosed.ok);
    // The failure output is cut to 300 characters as well, so a broken limit does not flood the
    // test log.
    EXPECT_LT(unclosed.error.size(), 300u) << unclosed.error.substr(0, 300);
}

// A fresh folder per test under the test framework's temporary directory.
class LevelFileTest : public testing::Test {
protected:
    // Naming the folder after the running test keeps tests of this fixture apart when they run at
    // the same time in separate processes.
    void SetUp() override {
        folder = std::filesystem::path(testing::TempDir()) /
                 ("sortwell_level_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run left behind if it ended before TearDown; remove_all does
        // nothing, without an error, when the folder is not there.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const auto path = folder / name;
        // Binary mode keeps line ends as given, where Windows would turn a line feed into two
        // characters. The stream is a temporary, so it is flushed and closed at the end of this
        // statement, before a test reads the path.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::filesystem::path folder;
};

TEST_F(LevelFileTest, LoadsAFile) {
    const auto path = Write("levels.json", LevelLoader::WriteToString(Sample()));
    const LoadResult loaded = LevelLoader::LoadFromFile(path);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    EXPECT_EQ(loaded.database, Sample());

    // Some editors start a UTF-8 file with a byte-order mark.
    const auto marked = Write("marked.json", "\xEF\xBB\xBF" + LevelLoader::WriteToString(Sample()));
    const LoadResult withMark = LevelLoader::LoadFromFile(marked);
    ASSERT_TRUE(withMark.ok) << withMark.error;
    EXPECT_EQ(withMark.database, Sample());
}

TEST_F(LevelFileTest, MessagesNameTheFileByItsPath) {
    // Loading from a file uses its path as the source name, where LoadFromString takes that name
    // as its second argument; the rest of the message has the same form.
    const auto bad = Write("bad.json", R"({"levels": [{"trayLines": [], "conveyorBelts": [], "x": 1}]})");
    EXPECT_EQ(LevelLoader::LoadFromFile(bad).error, bad.string() + ": levels[0].x: unknown key");

    const auto empty = Write("empty.json", "");
    EXPECT_EQ(LevelLoader::LoadFromFile(empty).error, empty.string() + ": empty; expected a JSON object with \"levels\"");

    const auto missing = folder / "missing.json";
    const LoadResult notThere = LevelLoader::LoadFromFile(missing);
    EXPECT_FALSE(notThere.ok);
    EXPECT_EQ(notThere.error, missing.string() + ": cannot read the file: it does not exist");

    // An endless stream stops at the size cap.
    const LoadResult endless = LevelLoader::LoadFromFile("/dev/zero");
    // /dev/zero delivers bytes without end and gives no usable size beforehand, so the cap must be
    // applied while reading. The device exists on Unix-like systems.
    EXPECT_EQ(endless.error, "/dev/zero: larger than 8 MB, which no level file needs; it is not read");

    const LoadResult aFolder = LevelLoader::LoadFromFile(folder);
    EXPECT_FALSE(aFolder.ok);
    EXPECT_EQ(aFolder.error, folder.string() + ": cannot read the file: it is a folder");

    // The designer's report, which reads a faulty file a second time, says the same.
    for (const std::filesystem::path& unreadable : {missing, folder, std::filesystem::path("/dev/zero")})
        EXPECT_EQ(LevelLoader::ReportFromFile(unreadable).fileError, LevelLoader::LoadFromFile(unreadable).error);
}

// A designer's file with several slips: the report names each of them, where the strict
// reading stops at the first, and the levels that read cleanly are kept at their places.
TEST(LevelLoaderReport, NamesEveryMalformedFieldOfEveryLevel) {
    const std::string good =
        R"({"trayLines": [{"trays": [{"trayType": "Slot3", "color": "Red"}]}],
            "conveyorBelts": [{"type": "ConveyorBelt1", "position": [0, 0, -6], "cups": [{"color": "Red"}, {"color": "Red"}, {"color": "Red"}]}]})";
    // The faults sit at different depths and next to sound values, such as the Red cup between a
    // bad colour and an unknown key, so the report must carry on after each one without blaming
    // its neighbours.
    const std::string slips =
        R"({"trayLines": [{"trays": [{"trayType": "Slot5", "color": "Red"}, {"trayType": "Slot3", "color": "red"}]}, {"tray": []}],
            "conveyorBelts": [{"type": "ConveyorBelt9", "position": [0, 0], "rotation": [0, "x", 0],
                               "cups": [{"color": "Teal"}, {"color": "Red"}, {"color": "Red", "hidden": true}]},
                              {"position": [0, 0, -6], "cups": 3}],
            "colours": 2})";
    const std::string text = "{\"levels\": [" + good + ", " + slips + ", " + good + ", 7]}";

    const LoadResult strict = LevelLoader::LoadFromString(text, "f.json");
    ASSERT_FALSE(strict.ok);
    const LoadReport report = LevelLoader::ReportFromString(text, "f.json");
    EXPECT_EQ(report.fileError, "");
    // fields has one list per level in the file, in step with database.levels, so an index means
    // the same level in both; a level that failed still holds its place.
    ASSERT_EQ(report.fields.size(), 4u);
    ASSERT_EQ(report.database.levels.size(), 4u);
    EXPECT_TRUE(report.fields[0].empty());
    EXPECT_TRUE(report.fields[2].empty());
    // Equal results on both sides of the faulty level show that nothing from it leaked into the
    // next one.
    EXPECT_EQ(report.database.levels[0], report.database.levels[2]);
    EXPECT_EQ(report.database.levels[0].conveyorBelts.size(), 1u) << "a clean level is read in full";

    std::string lines;
    for (const FieldError& field : report.fields[1]) lines += field.path + ": " + field.problem + "\n";
    const std::string p = "levels[1].";
    // An object's unknown keys come before faults in its known keys: colours is written last in
    // the level but listed first, and tray precedes the missing trays. After that come the faults
    // under trayLines, then those under conveyorBelts. The two-element position gives one fault
    // about its length, while the rotation, which has the proper length, is checked number by
    // number and names element 1.
    EXPECT_EQ(lines, p + "colours: unknown key\n" +                                           //
                         p + "trayLines[0].trays[0].trayType: \"Slot5\" is not a tray kind\n" +  //
                         p + "trayLines[0].trays[1].color: \"red\" is not a colour (names are case-sensitive: \"Red\")\n" +
                         p + "trayLines[1].tray: unknown key\n" +                                //
                         p + "trayLines[1].trays: missing required key\n" +                      //
                         p + "conveyorBelts[0].type: \"ConveyorBelt9\" is not a belt kind\n" +   //
                         p + "conveyorBelts[0].position: expected 3 numbers, found 2\n" +       //
                         p + "conveyorBelts[0].rotation[1]: expected a number, found a string\n" +
                         p + "conveyorBelts[0].cups[0].color: \"Teal\" is not a colour\n" +     //
                         p + "conveyorBelts[0].cups[2].hidden: unknown key\n" +                 //
                         p + "conveyorBelts[1].type: missing required key\n" +                  //
                         p + "conveyorBelts[1].cups: expected an array, found a number\n");
    // A level that is not an object has no fields to list, so its one fault carries the path of
    // the level itself.
    ASSERT_EQ(report.fields[3].size(), 1u);
    EXPECT_EQ(report.fields[3][0].path + ": " + report.fields[3][0].problem, "levels[3]: expected an object, found a number");
    // The strict reading's one message is the first of them.
    EXPECT_EQ(strict.error, "f.json: " + p + "colours: unknown key");
}

// What keeps the text from being a list of levels at all stays the file's single fault, worded
// as the strict reading words it; a clean file reports nothing.
TEST(LevelLoaderReport, AFileThatIsNoLevelListIsOneFault) {
    for (const std::string& text : {std::string(R"({"levels": [}")"), std::string(R"({"levels": 3})"),
                                   std::string(R"({"levels": [], "levels": []})"), std::string(R"({"levels": [], "x": 1})"),
                                   std::string("[]")}) {
        SCOPED_TRACE(text);
        const LoadReport report = LevelLoader::ReportFromString(text, "f.json");
        // The expected text comes from the strict loader itself, so the two wordings cannot drift
        // apart unnoticed.
        EXPECT_EQ(report.fileError, LevelLoader::LoadFromString(text, "f.json").error);
        // Without this check, two empty messages would also count as equal.
        EXPECT_FALSE(report.fileError.empty());
        EXPECT_TRUE(report.database.levels.empty());
    }
    const LoadReport clean = LevelLoader::ReportFromString(R"({"levels": [{"trayLines": [], "conveyorBelts": []}]})", "f.json");
    EXPECT_EQ(clean.fileError, "");
    // Even a clean level gets its list, which is empty, so fields can be indexed by level number
    // whether or not there were faults.
    ASSERT_EQ(clean.fields.size(), 1u);
    EXPECT_TRUE(clean.fields[0].empty());
}

} // namespace
