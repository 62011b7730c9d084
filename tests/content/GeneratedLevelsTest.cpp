/*
 * Checks the levels that LevelGenerator makes from seeds, first as plain data and then on the real
 * board. The data tests run batches of seeds through the same balance, capacity and content checks
 * that level files face, and compare belt bodies and arrows with the allowed area. The board test
 * loads one generated level after another and asks what a tap on each arrow would hit. The
 * generator has to be deterministic, so a failure can be repeated from its seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ContentTestKit.h"
#include "content/ShippedLevels.h"
#include "game/autoplay/ArrowLocator.h"
#include "game/autoplay/LevelGenerator.h"
#include "game/level/LevelChecks.h"
#include "game/level/LevelLoader.h"

using namespace Sortwell;

namespace {

// Large enough for the "some level has this" checks to find their case; a much smaller batch could
// miss hidden cups, turned belts or belts at the edges.
constexpr int SeedCount = 300;

// The generator places belts by the footprints the templates are built from, over the whole
// belt area the load check allows: some generated belts reach out to its sides.
TEST(LevelGeneratorTest, BeltsUseTheWholeBeltArea) {
    const BoardBox area = ShippedLevels::Limits().beltArea;
    const auto generatorArea = LevelGenerator::BeltArea();
    EXPECT_FLOAT_EQ(generatorArea.minX, area.min.x);
    EXPECT_FLOAT_EQ(generatorArea.maxX, area.max.x);
    EXPECT_FLOAT_EQ(generatorArea.minZ, area.min.z);
    EXPECT_FLOAT_EQ(generatorArea.maxZ, area.max.z);
    // Track the outermost body edges over the whole batch. Staying inside the area is tested
    // separately; here the belts must come within 0.5 of both sides, so a generator that kept to
    // the middle would fail.
    float left = 0.0f, right = 0.0f;
    for (const LevelData& level : LevelGenerator::GenerateDatabase(1, SeedCount, {}).levels)
        for (const ConveyorBeltData& belt : level.conveyorBelts)
            for (const auto& strip :
                 LevelGenerator::BodyOf(belt.type, belt.position.x, belt.position.z, static_cast<int>(belt.rotation.y / 90.0f))) {
                left = std::min(left, strip.minX);
                right = std::max(right, strip.maxX);
            }
    EXPECT_LT(left, area.min.x + 0.5f);
    EXPECT_GT(right, area.max.x - 0.5f);
}

TEST(LevelGeneratorTest, LevelsAreBalancedFitTheirBeltsAndStayInTheBeltArea) {
    const LevelsDatabase database = LevelGenerator::GenerateDatabase(1, SeedCount, {});
    // Comparing with an empty list, rather than asking whether it is empty, makes a failure print
    // every complaint.
    EXPECT_EQ(CheckColourBalance(database, "generated"), std::vector<std::string>{});
    const ValidationResult fits = ValidateCapacities(database, ShippedLevels::Capacities(), "generated");
    EXPECT_TRUE(fits.ok) << fits.error;
    // Everything the game checks when it loads a level file.
    const ValidationResult loads = ValidateContent(database, ShippedLevels::Limits(), "generated");
    EXPECT_TRUE(loads.ok) << loads.error;

    const auto area = LevelGenerator::BeltArea();
    // The edges count as inside, so a belt may touch the border of the area.
    const auto inside = [&](const LevelGenerator::Area& a) {
        return a.minX >= area.minX && a.maxX <= area.maxX && a.minZ >= area.minZ && a.maxZ <= area.maxZ;
    };
    // These show that the batch really contains hidden cups, turned belts and raised belts.
    // Without them the checks in the loop could pass on levels that never use those features.
    bool someHidden = false, someTurned = false, someRaised = false;
    for (size_t l = 0; l < database.levels.size(); ++l) {
        const LevelData& level = database.levels[l];
        ASSERT_FALSE(level.trayLines.empty()) << "level " << l;
        EXPECT_LE(level.trayLines.size(), 3u) << "level " << l;
        ASSERT_FALSE(level.conveyorBelts.empty()) << "level " << l;
        for (const TrayLineData& line : level.trayLines) {
            EXPECT_FALSE(line.trays.empty()) << "level " << l;
            EXPECT_LE(line.trays.size(), 6u) << "level " << l;
        }
        for (size_t b = 0; b < level.conveyorBelts.size(); ++b) {
            const ConveyorBeltData& belt = level.conveyorBelts[b];
            EXPECT_FALSE(belt.cups.empty()) << "level " << l << " belt " << b;
            // BodyOf and ArrowOf take quarter turns, not degrees: a rotation of 270 becomes 3.
            const int turns = static_cast<int>(belt.rotation.y / 90.0f);
            for (const auto& strip : LevelGenerator::BodyOf(belt.type, belt.position.x, belt.position.z, turns))
                EXPECT_TRUE(inside(strip)) << "level " << l << " belt " << b;
            // The arrow is checked apart from the body because it can stick out of the area while
            // the body still fits.
            EXPECT_TRUE(inside(LevelGenerator::ArrowOf(belt.position.x, belt.position.z, turns)))
                << "level " << l << " belt " << b;
            for (const CupData& cup : belt.cups) someHidden |= cup.hide;
            someTurned |= turns != 0;
            someRaised |= belt.position.y > 0.0f;
        }
    }
    EXPECT_TRUE(someHidden && someTurned && someRaised);
}

TEST(LevelGeneratorTest, SameSeedSameLevelAndTheFileFormatKeepsIt) {
    EXPECT_EQ(LevelGenerator::Generate(42), LevelGenerator::Generate(42));
    EXPECT_NE(LevelGenerator::Generate(42), LevelGenerator::Generate(43));
    // Writing and reading back must give equal levels, so a field that the file format dropped or
    // rounded would show up here.
    const LevelsDatabase database = LevelGenerator::GenerateDatabase(7, 20, {});
    const LoadResult again = LevelLoader::LoadFromString(LevelLoader::WriteToString(database), "generated");
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.database, database);
}

TEST(LevelGeneratorTest, OptionsBoundTheLevel) {
    LevelGenerator::Options options;
    // Equal bounds leave no choice, so exactly one belt must come out. The other options are upper
    // limits.
    options.minBelts = options.maxBelts = 1;
    options.maxTrayLines = 1;
    options.maxTraysPerLine = 2;
    options.maxColours = 1;
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        const LevelData level = LevelGenerator::Generate(seed, options);
        ASSERT_EQ(level.conveyorBelts.size(), 1u);
        ASSERT_EQ(level.trayLines.size(), 1u);
        EXPECT_LE(level.trayLines[0].trays.size(), 2u);
        // With one colour allowed, every tray must match the first tray of its line.
        for (const TrayData& tray : level.trayLines[0].trays) EXPECT_EQ(tray.color, level.trayLines[0].trays[0].color);
    }
}

// On the real board: every belt that nothing covers can be pressed at its arrow, and the
// layers produce covered belts.
class GeneratedOnBoard : public ContentKit::SceneTest {};

TEST_F(GeneratedOnBoard, UncoveredArrowsTakeTheTapAndSomeBeltsAreCovered) {
    int covered = 0;
    for (std::uint64_t seed = 100; seed < 400; ++seed) {
        // Each seed gets a world of its own, so no belts from the level before can lie in the way
        // of a tap.
        TearDown();
        world = std::make_unique<Engine::World>();
        SetUp();
        Load(ContentKit::Repeated(LevelGenerator::Generate(seed)));
        const auto& belts = Manager().conveyorBelts;
        for (size_t b = 0; b < belts.size(); ++b) {
            ConveyorBelt* belt = belts[b].Get();
            ASSERT_NE(belt, nullptr);
            // A belt that starts inactive counts as covered by another. It is skipped, since its
            // arrow is not expected to take a tap.
            if (!belt->IsActiveStart) {
                ++covered;
                continue;
            }
            const auto pixel = ArrowLocator::ArrowPixel(*belt, MainCamera());
            ASSERT_TRUE(pixel.has_value()) << "seed " << seed << " belt " << b;
            Engine::GameObject* hit = HitAt(*pixel);
            ASSERT_NE(hit, nullptr) << "seed " << seed << " belt " << b;
            // The tag alone is not enough: a neighbouring belt's arrow carries it too, so the
            // object hit must also belong to this belt.
            EXPECT_TRUE(hit->tag == "Arrow" && hit->IsDescendantOf(belt->GetGameObject()))
                << "seed " << seed << " belt " << b << " hit " << hit->name;
        }
    }
    // If no belt in the 300 levels were covered, the layers would have gone untested.
    EXPECT_GT(covered, 0);
}

} // namespace
