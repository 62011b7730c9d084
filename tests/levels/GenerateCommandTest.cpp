/*
 * Checks the generate command by running it and then judging the level it wrote with other parts
 * of the tool: check for faults, the loader for the file's form, and LevelStats for win rate,
 * covers, colours and mechanics. The band limits come from BandSearch itself, so the tests hold no
 * copy of those numbers. Asks that cannot be met must end with status 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ToolProcess.h"
#include "apps/sortwell-levels/BandSearch.h"
#include "apps/sortwell-levels/LevelStats.h"
#include "game/level/LevelLoader.h"

using namespace LevelsKit;
using namespace Sortwell;

// Each band gives a level that check passes, that is won, and whose win rate is in the band,
// with the mechanics asked for; the same seed gives the same level.
TEST(GenerateCommand, MakesCleanWinnableLevelsInTheBand) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (const char* band : {"breather", "normal", "hard"}) {
        SCOPED_TRACE(band);
        const std::filesystem::path out = folder / (std::string("sortwell-levels-generated-") + band + ".json");
        const Output made = RunLevels({"generate", "--seed", "11", "--band", band, "--mechanics", "parking,covers",
                                       "--colours", "5-7", "--out", out.string()});
        ASSERT_EQ(made.status, 0) << made.text;
        // Empty output means neither a problem nor a note; a file of one level counts as a draft
        // and gets no note about its length.
        EXPECT_EQ(RunLevels({"check", out.string()}).text, "");

        const LoadResult loaded = LevelLoader::LoadFromFile(out);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        ASSERT_EQ(loaded.database.levels.size(), 1u);
        const Levels::LevelStats stats = Levels::LevelStats::Of(loaded.database.levels[0]);
        const std::optional<Levels::BandSearch::Band> limits = Levels::BandSearch::FindBand(band);
        ASSERT_TRUE(limits.has_value());
        EXPECT_TRUE(stats.IsWinnable);
        EXPECT_GE(stats.play.winRatePlacingPress, limits->low);
        EXPECT_LE(stats.play.winRatePlacingPress, limits->high);
        EXPECT_GT(stats.coveredBelts, 0);
        EXPECT_GE(stats.colours, 5);
        EXPECT_NE(std::find(stats.mechanics.begin(), stats.mechanics.end(), "parking"), stats.mechanics.end());
        // Hidden cups were not in the --mechanics list, so the generator must not add them on its
        // own.
        EXPECT_EQ(std::find(stats.mechanics.begin(), stats.mechanics.end(), "hidden cups"), stats.mechanics.end());

        // Without --out the level comes back in the output, and errors are left out so that the
        // text can equal the first run's file exactly.
        const Output again = RunLevels({"generate", "--seed", "11", "--band", band, "--mechanics", "parking,covers",
                                        "--colours", "5-7"},
                                       /*withErrors=*/false);
        std::ifstream file(out);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_EQ(again.text, text.str());
    }
    EXPECT_EQ(RunLevels({"generate", "--seed", "1", "--band", "impossible"}).status, 2);
    EXPECT_EQ(RunLevels({"generate", "--seed", "1", "--band", "normal", "--mechanics", "lasers"}).status, 2);
}

// An ask no level can meet is refused with the reason, at once, instead of a search that ends
// in "try another seed".
TEST(GenerateCommand, AnImpossibleAskSaysWhy) {
    // Seven colours at three cups each make 21, more than the upper end of 1-10, so the ask fails
    // whatever the seed.
    const Output output = RunLevels({"generate", "--seed", "3", "--band", "tutorial", "--colours", "7", "--cups", "1-10"});
    EXPECT_EQ(output.status, 2) << output.text;
    EXPECT_NE(output.text.find("7 colours need at least 21 cups"), std::string::npos) << output.text;
    EXPECT_NE(output.text.find("at most 10"), std::string::npos) << output.text;
    EXPECT_EQ(output.text.find("another seed"), std::string::npos) << output.text;
}
