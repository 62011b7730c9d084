/*
 * Checks solve by using what it prints: the options go to the scenario runner, which must report a
 * won level. Beside that, covers computed from level data are compared with those of the live
 * board, a hopeless level must be reported as such, and a file with some broken levels must still
 * serve its sound ones. Across these tests status 1 means the level cannot be won, and status 2
 * that the request was refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ToolProcess.h"
#include "apps/sortwell-levels/BeltCovers.h"
#include "apps/sortwell-levels/LevelStats.h"
#include "apps/sortwell-levels/PlanReplay.h"
#include "content/ContentTestKit.h"
#include "content/ShippedLevels.h"
#include "engine/store/StoreService.h"
#include "game/autoplay/Solver.h"
#include "game/level/LevelLoader.h"

using namespace LevelsKit;
using namespace Sortwell;

namespace {

// Loads the shipped file once and shares it. It is null if the load failed, which the tests that
// use it assert against first.
std::shared_ptr<const LevelsDatabase> Shipped() {
    static const std::shared_ptr<const LevelsDatabase> database = [] {
        const LoadResult result = ShippedLevels::Load(ShippedLevels::DefaultPath());
        return result.ok ? std::make_shared<const LevelsDatabase>(result.database) : nullptr;
    }();
    return database;
}

// Splits the printed plan into words and passes them to the runner as options, with the level
// chosen through the LEVEL key. A win needs a clean exit, a LEVELCOMPLETE value in the trace and
// no "missing" entry, so a plan that wins in spite of a missing entry still fails. The trace is
// handed back for the failure message.
bool SimWins(const std::string& levelsFile, int level, const std::string& plan, std::string& trace) {
    std::vector<std::string> args{"--levels", levelsFile, "--set", "LEVEL=" + std::to_string(level)};
    for (const std::string& word : Words(plan)) args.push_back(word);
    const Output output = Sim(args);
    trace = output.text;
    return output.status == 0 && output.text.find("\"value\":\"LEVELCOMPLETE\"") != std::string::npos &&
           output.text.find("\"missing\"") == std::string::npos;
}

class CoversFromGeometry : public ContentKit::SceneTest {};

} // namespace

// The covers worked out from the templates are the covers the live board's triggers find.
TEST_F(CoversFromGeometry, MatchTheBoardsOwnTriggersOnEveryShippedLevel) {
    ASSERT_NE(Shipped(), nullptr);
    for (int index = 0; index < static_cast<int>(Shipped()->levels.size()); ++index) {
        SCOPED_TRACE("level " + std::to_string(index));
        // Each level gets a world of its own, so the one before is torn down first and no belts or
        // stored values carry over.
        TearDown();
        world = std::make_unique<Engine::World>();
        Engine::KeyValueStore& store = world->Service<Engine::StoreService>().Store();
        // The level index goes into the store before Load, because the scene is built for the
        // level found there.
        store.SetInt("LEVEL", index);
        store.SetInt("First", 0);
        Load(Shipped());
        const BoardModel live = BoardModel::FromBoard(Manager());
        const Levels::BeltCovers covers = Levels::BeltCovers::Of(Shipped()->levels[static_cast<std::size_t>(index)]);
        // Belts are compared by index below, so both sides must have the same number of them.
        ASSERT_EQ(live.belts.size(), covers.coveredBy.size());
        for (std::size_t b = 0; b < live.belts.size(); ++b) {
            // Sorted on a copy so that the order in which the triggers found the belts does not
            // matter. The computed list has to be in ascending order already.
            std::vector<int> found = live.belts[b].coveredBy;
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, covers.coveredBy[b]) << "belt " << b;
        }
    }
}

// What `solve` prints is a line of options that wins the level in the scenario runner on a
// fresh store: through a tutorial hint, and under covers.
TEST(SolveCommand, PrintsOptionsThatWinTheLevelInTheRunner) {
    const std::string file = ShippedLevels::DefaultPath().string();
    for (int level : {1, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const Output solved = RunLevels({"solve", file, "--level", std::to_string(level)});
        ASSERT_EQ(solved.status, 0) << solved.text;
        EXPECT_NE(solved.text.find("--tap "), std::string::npos) << solved.text;
        std::string trace;
        EXPECT_TRUE(SimWins(file, level, solved.text, trace)) << solved.text << "\n" << trace;
    }
}

TEST(SolveCommand, ALevelThatCannotBeWonSaysHowManyBoardsItTried) {
    // Fourteen green cups wait for red, and the twelve waiting places cannot hold the greens
    // that stand in front of the reds, whichever belt goes first.
    LevelsDatabase database;
    LevelData level;
    // The red tray heads the line and needs all three reds, two on the first belt and one on the
    // second. Opening the first belt parks 10 greens and leaves 2 places for the second belt's 4;
    // opening the second first parks 4 and leaves 8 places for 10.
    level.trayLines = {ContentKit::Line({{TypeTray::Slot3, TypeColor::Red, false},
                                         {TypeTray::Slot8, TypeColor::Green, false},
                                         {TypeTray::Slot6, TypeColor::Green, false}})};
    std::vector<TypeColor> first(10, TypeColor::Green);
    first.insert(first.end(), 2, TypeColor::Red);
    std::vector<TypeColor> second(4, TypeColor::Green);
    second.push_back(TypeColor::Red);
    level.conveyorBelts = {ContentKit::Belt(TypeConveyorBelt::ConveyorBelt2, {-1.0f, 0.0f, -8.0f}, first),
                           ContentKit::Belt(TypeConveyorBelt::ConveyorBelt1, {1.0f, 0.0f, -6.5f}, second)};
    // Twelve copies make 11 the last index, so --level 12 at the end is the first index past the
    // file and is refused.
    database.levels.assign(12, level);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "sortwell-levels-hopeless.json";
    std::ofstream(path) << LevelLoader::WriteToString(database);

    const Output output = RunLevels({"solve", path.string(), "--level", "3"});
    EXPECT_EQ(output.status, 1) << output.text;
    EXPECT_NE(output.text.find("levels[3]: not winnable: "), std::string::npos) << output.text;
    EXPECT_NE(output.text.find("boards explored, every one lost"), std::string::npos) << output.text;
    const Output json = RunLevels({"solve", path.string(), "--level", "3", "--json"});
    EXPECT_NE(json.text.find("\"winnable\":false"), std::string::npos) << json.text;
    EXPECT_EQ(RunLevels({"solve", path.string(), "--level", "12"}).status, 2);
}

// A designer mid-edit: one level does not balance, another has a slip in a colour's name. The
// commands still work on a sound level of the file and warn about the others; asked about a
// broken level, they refuse with its fault.
TEST(FileWithBrokenLevels, SolveStatsAndRenderWorkOnTheLevelNamedAndWarnAboutTheOthers) {
    ASSERT_NE(Shipped(), nullptr);
    LevelsDatabase database;
    // Indexes in this file are not the shipped ones: 0 and 1 are broken below, while 2 and 3 are
    // sound copies of shipped levels 1 and 2.
    database.levels = {Shipped()->levels[0], Shipped()->levels[1], Shipped()->levels[1], Shipped()->levels[2]};
    // One cup fewer than the tray places of its colour, so the level still reads well but no
    // longer balances.
    database.levels[0].conveyorBelts[0].cups.pop_back();
    // The second fault is made in the text, because a TypeColor cannot hold a colour name the game
    // does not know.
    std::string text = LevelLoader::WriteToString(database);
    // The second level's first cup gets a colour the game does not have.
    const std::size_t belts = text.find("\"conveyorBelts\"", text.find("\"conveyorBelts\"") + 1);
    // The search starts at the second level's belts, so it cannot hit a colour of the first level
    // or one that stands before those belts.
    const std::size_t colour = text.find("\"color\": \"", belts);
    ASSERT_NE(colour, std::string::npos);
    // Points at the value's opening quote. The replaced length takes in both quotes: for "Red" the
    // closing quote is 4 further on, and 4 + 1 covers all 5 characters.
    const std::size_t value = colour + std::string("\"color\": ").size();
    text.replace(value, text.find('"', value + 1) - value + 1, "\"Teal\"");
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "sortwell-levels-mixed.json";
    std::ofstream(path) << text;
    // Makes sure the edit landed in level 1 before the other commands are judged by it.
    ASSERT_NE(RunLevels({"check", path.string()}).text.find("levels[1]."), std::string::npos) << "the slip is not in level 1";

    const std::string file = path.string();
    const std::string warning = "sortwell-levels: warning: " + file + ": ";
    // The balance fault concerns the whole level, so its place ends in a colon; the colour fault
    // sits in a field, so a dot and the path follow the index.
    const auto expectWarnings = [&](const Output& output) {
        EXPECT_NE(output.text.find(warning + "levels[0]: "), std::string::npos) << output.text;
        EXPECT_NE(output.text.find(warning + "levels[1]."), std::string::npos) << output.text;
        EXPECT_NE(output.text.find("\"Teal\" is not a colour"), std::string::npos) << output.text;
    };

    const Output solved = RunLevels({"solve", file, "--level", "3"});
    EXPECT_EQ(solved.status, 0) << solved.text;
    expectWarnings(solved);
    // With errors left out the plan must still be there, so it can be passed on without the
    // warnings.
    EXPECT_NE(RunLevels({"solve", file, "--level", "3"}, /*withErrors=*/false).text.find("--tap "), std::string::npos);

    const Output one = RunLevels({"stats", file, "--level", "3"}, /*withErrors=*/false);
    EXPECT_EQ(one.status, 0) << one.text;
    // Each table row starts on a new line with the level's index, which tells row 3 apart from a 3
    // in some other column.
    EXPECT_NE(one.text.find("\n| 3 |"), std::string::npos) << one.text;
    const Output all = RunLevels({"stats", file});
    EXPECT_EQ(all.status, 0) << all.text;
    expectWarnings(all);
    EXPECT_NE(all.text.find("\n| 2 |"), std::string::npos) << all.text;
    EXPECT_NE(all.text.find("\n| 3 |"), std::string::npos) << all.text;
    // The broken levels get warnings but no row, and the sound ones keep their own indexes.
    EXPECT_EQ(all.text.find("\n| 0 |"), std::string::npos) << all.text;
    EXPECT_EQ(all.text.find("\n| 1 |"), std::string::npos) << all.text;

#ifndef SORTWELL_SANITIZED  // the GL driver is not built for the sanitizers
    const std::filesystem::path picture = std::filesystem::temp_directory_path() / "sortwell-levels-mixed.png";
    // Clears an older picture, so that the exists check below proves this run wrote one.
    std::filesystem::remove(picture);
    const Output rendered = RunLevels({"render", file, "--level", "2", "--out", picture.string(), "--screen", "270x480"});
    EXPECT_EQ(rendered.status, 0) << rendered.text;
    expectWarnings(rendered);
    EXPECT_TRUE(std::filesystem::exists(picture));
#endif

    for (const std::string command : {"solve", "stats", "render"}) {
        for (const std::string level : {"0", "1"}) {
            SCOPED_TRACE(command + " --level " + level);
            std::vector<std::string> args{command, file, "--level", level};
            // Render also insists on --out; without it the refusal could be about the missing
            // option and not the broken level.
            if (command == "render") args.insert(args.end(), {"--out", "/tmp/sortwell-levels-unused.png"});
            const Output refused = RunLevels(args);
            EXPECT_EQ(refused.status, 2) << refused.text;
            // The text has no "warning: " after the program's name: a fault in the level asked for
            // is an error, while the same fault in another level only warns.
            EXPECT_NE(refused.text.find("sortwell-levels: " + file + ": levels[" + level), std::string::npos) << refused.text;
        }
    }
}
