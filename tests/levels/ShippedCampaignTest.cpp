/*
 * Holds the shipped level file to its design: it passes the design check, its solved plans win in
 * the game scene, its win rates follow the intended curve, and its notes carry the current stats
 * table. The database and its stats are each worked out once, on first use, and shared by the
 * tests through Shipped and ShippedStats. The plan test runs once per level, over indexes read
 * from the same database.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/sortwell-levels/DesignCheck.h"
#include "apps/sortwell-levels/LevelStats.h"
#include "apps/sortwell-levels/PlanReplay.h"
#include "content/ShippedLevels.h"
#include "game/autoplay/Solver.h"

using namespace Sortwell;

namespace {

// Loads the file on the first call and hands out the same database afterwards. A failed load is
// kept as null, so callers must check before they dereference.
std::shared_ptr<const LevelsDatabase> Shipped() {
    static const std::shared_ptr<const LevelsDatabase> database = [] {
        const LoadResult result = ShippedLevels::Load(ShippedLevels::DefaultPath());
        return result.ok ? std::make_shared<const LevelsDatabase>(result.database) : nullptr;
    }();
    return database;
}

// Dereferences Shipped(), so the file must have loaded. The reference stays valid for the whole
// run because the vector is static.
const std::vector<Levels::LevelStats>& ShippedStats() {
    static const std::vector<Levels::LevelStats> stats = Levels::LevelStats::OfDatabase(*Shipped());
    return stats;
}

// GoogleTest calls this while it registers the tests, before any of them runs, so a file that does
// not load gives an empty list here instead of a crash.
std::vector<int> ShippedIndexes() {
    std::vector<int> indexes;
    if (const auto database = Shipped())
        for (int i = 0; i < static_cast<int>(database->levels.size()); ++i) indexes.push_back(i);
    return indexes;
}

double WinRate(int index) { return ShippedStats()[static_cast<std::size_t>(index)].play.winRatePlacingPress; }

bool Introduces(int index, const std::string& mechanic) {
    const std::vector<std::string>& brought = ShippedStats()[static_cast<std::size_t>(index)].introduces;
    return std::find(brought.begin(), brought.end(), mechanic) != brought.end();
}

class ShippedLevelPlan : public ::testing::TestWithParam<int> {};

} // namespace

// Gathers every problem into one string, so a failure prints the whole list and not just the
// first.
TEST(ShippedCampaign, PassesEveryCheck) {
    std::string lines;
    for (const Levels::DesignCheck::Problem& problem : Levels::DesignCheck::CheckFile(ShippedLevels::DefaultPath()))
        lines += Levels::DesignCheck::Format("levels.json", problem) + "\n";
    EXPECT_EQ(lines, "");
}

// The solver's winning line for each level, played in the real game scene through a finger's
// presses, wins it.
TEST_P(ShippedLevelPlan, WinsInTheGameScene) {
    const int index = GetParam();
    const BoardModel start = Levels::LevelStats::StartBoard(Shipped()->levels[static_cast<std::size_t>(index)]);
    const Solver::Result solved = Solver::Solve(start, 5000000);
    // Stops here when there is no solution, since the replay below needs a winning line of
    // presses.
    ASSERT_TRUE(solved.IsSolved) << "level " << index << " (" << solved.nodes << " boards)";
    const Levels::PlanReplay::Result played = Levels::PlanReplay::Play(Shipped(), index, solved.presses);
    EXPECT_TRUE(played.IsWon) << "level " << index << ": " << played.error;
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLevelPlan, ::testing::ValuesIn(ShippedIndexes()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });
// An empty index list leaves the suite without instances, which GoogleTest would otherwise report
// as a failure of its own.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedLevelPlan);

// The campaign's shape: the tutorial steps teach what their level brings first, the first
// levels forgive everything but a press with nowhere to go, hard levels come back every five
// with a breather after them, and the hardest stand at 39, 49 and 59.
TEST(ShippedCampaign, TeachesOneThingAtATimeAndRisesAsASawtooth) {
    ASSERT_NE(Shipped(), nullptr);
    // The loops below index up to 59, so a shorter campaign has to stop the test here.
    ASSERT_EQ(Shipped()->levels.size(), 60u);
    EXPECT_TRUE(Introduces(0, "press"));
    EXPECT_TRUE(Introduces(1, "tray queue"));
    EXPECT_TRUE(Introduces(5, "parking"));
    EXPECT_TRUE(Introduces(10, "covers"));
    for (int index = 0; index < 60; ++index) {
        SCOPED_TRACE("level " + std::to_string(index));
        EXPECT_TRUE(ShippedStats()[static_cast<std::size_t>(index)].IsWinnable);
        EXPECT_LE(ShippedStats()[static_cast<std::size_t>(index)].introduces.size(), 2u);
        if (index <= 7 || index == 10) {
            EXPECT_GE(WinRate(index), 0.95);
        }
    }
    std::vector<int> byRate = ShippedIndexes();
    std::sort(byRate.begin(), byRate.end(), [](int a, int b) { return WinRate(a) < WinRate(b); });
    // The three lowest win rates, put back in index order so that it does not matter which of the
    // three is the very hardest.
    std::vector<int> hardest(byRate.begin(), byRate.begin() + 3);
    std::sort(hardest.begin(), hardest.end());
    EXPECT_EQ(hardest, (std::vector<int>{39, 49, 59}));
    // Runs over 14, 19 and so on to 54. Level 59 is left out because it is the last and has no
    // breather after it.
    for (int hard = 14; hard < 59; hard += 5) {
        SCOPED_TRACE("level " + std::to_string(hard));
        EXPECT_LE(WinRate(hard), 0.65);
        EXPECT_GE(WinRate(hard + 1), 0.95);
    }
}

// LEVELS.md carries the stats table of the shipped file.
TEST(ShippedCampaign, LevelsNotesShowTheCurrentStats) {
    std::ifstream file(std::filesystem::path(SORTWELL_CONTENT_DIR) / "LEVELS.md");
    ASSERT_TRUE(file) << "content/LEVELS.md is missing";
    std::stringstream text;
    text << file.rdbuf();
    const std::string notes = text.str();
    // The marker includes its line break, so the compared text starts at the table's first
    // character and runs up to the end marker. The match is exact, down to the table's last line
    // break.
    const std::string begin = "<!-- stats begin -->\n";
    const std::size_t from = notes.find(begin);
    const std::size_t to = notes.find("<!-- stats end -->");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
    EXPECT_EQ(notes.substr(from + begin.size(), to - from - begin.size()), Levels::LevelStats::Table(ShippedStats()))
        << "run build/bin/sortwell-levels stats content/levels.json and put its table into content/LEVELS.md";
}
