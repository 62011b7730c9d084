/*
 * Checks the rules a level database must meet once it is read: no belt or tray line holds more
 * than its capacity, cups match tray places for each colour, and belts stay inside the board's
 * area. The tests build levels in memory and compare either a result's flag and message or a list
 * of problem lines. The capacity check stops at its first fault, while the colour check lists one
 * line per mismatch. Messages carry indexes, so faults are placed behind sound neighbours.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/level/LevelChecks.h"

using namespace Sortwell;

namespace {

ConveyorBeltData Belt(TypeConveyorBelt type, std::vector<TypeColor> colors) {
    ConveyorBeltData belt;
    belt.type = type;
    for (TypeColor color : colors) belt.cups.push_back({color, false});
    return belt;
}

TrayLineData Line(std::vector<TrayData> trays) { return {std::move(trays)}; }

TrayLineData LineOf(int trays) { return Line(std::vector<TrayData>(static_cast<std::size_t>(trays))); }

// Kinds deliberately get different capacities, so reading the wrong entry shows.
CapacityTable Capacities() {
    CapacityTable table;
    // The entries follow the belt kinds in order, so ConveyorBelt1 holds 4 cups, ConveyorBelt2
    // holds 8 and ConveyorBelt4 holds 2, as the expected messages below repeat.
    table.cupPlaces = {4, 8, 6, 2};
    table.trayPlaces = 3;
    return table;
}

TEST(ValidateCapacities, ContentWithinTheTemplatesPasses) {
    LevelsDatabase database;
    LevelData level;
    // Three trays on a line of 3 places, then 4 cups of 4 and 8 cups of 8: a count equal to the
    // capacity is still allowed, and empty lines and belts pass too.
    level.trayLines = {LineOf(3), LineOf(0)};
    level.conveyorBelts = {Belt(TypeConveyorBelt::ConveyorBelt1, std::vector<TypeColor>(4, TypeColor::Red)),
                           Belt(TypeConveyorBelt::ConveyorBelt2, std::vector<TypeColor>(8, TypeColor::Blue)),
                           Belt(TypeConveyorBelt::ConveyorBelt4, {})};
    database.levels = {LevelData{}, level};
    const ValidationResult result = ValidateCapacities(database, Capacities(), "levels.json");
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.error.empty());
}

TEST(ValidateCapacities, RefusesTheFirstOverfullBeltOrLine) {
    struct Case {
        const char* what;
        LevelData level;
        std::string expected;
    };
    const auto cups = [](int n) { return std::vector<TypeColor>(static_cast<std::size_t>(n), TypeColor::Green); };
    std::vector<Case> cases;
    {
        LevelData level;
        // The first belt is exactly full with 8 cups of 8, so the fault must be found at index 1.
        // The second belt's 3 cups are over the 2 places of ConveyorBelt4 but would fit the other
        // kinds, so the refusal depends on reading the right entry.
        level.conveyorBelts = {Belt(TypeConveyorBelt::ConveyorBelt2, cups(8)), Belt(TypeConveyorBelt::ConveyorBelt4, cups(3))};
        cases.push_back({"belt over its kind's places", level,
                         "levels.json: levels[1].conveyorBelts[1].cups: 3 cups, more than the 2 places of a "
                         "ConveyorBelt4 belt"});
    }
    {
        LevelData level;
        level.conveyorBelts = {Belt(TypeConveyorBelt::ConveyorBelt1, cups(5))};
        cases.push_back({"belt one over", level,
                         "levels.json: levels[1].conveyorBelts[0].cups: 5 cups, more than the 4 places of a "
                         "ConveyorBelt1 belt"});
    }
    {
        LevelData level;
        level.trayLines = {LineOf(1), LineOf(4)};
        cases.push_back({"line over", level,
                         "levels.json: levels[1].trayLines[1].trays: 4 trays, more than the 3 places of a tray line"});
    }
    {
        LevelData level;
        level.trayLines = {LineOf(5)};
        // Both parts are over, 5 trays for 3 places and 9 cups for 4, and only the line is named:
        // tray lines are checked before belts within a level.
        level.conveyorBelts = {Belt(TypeConveyorBelt::ConveyorBelt1, cups(9))};
        cases.push_back({"only the first fault is reported", level,
                         "levels.json: levels[1].trayLines[0].trays: 5 trays, more than the 3 places of a tray line"});
    }
    for (const Case& c : cases) {
        LevelsDatabase database;
        database.levels = {LevelData{}, c.level};
        const ValidationResult result = ValidateCapacities(database, Capacities(), "levels.json");
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.error, c.expected) << c.what;
    }

    LevelsDatabase single;
    single.levels.push_back({});
    single.levels[0].conveyorBelts = {Belt(TypeConveyorBelt::ConveyorBelt3, cups(1))};
    // A table left at its defaults gives this belt 0 places, so a single cup is already too many.
    // The message also has to use the singular, 1 cup.
    CapacityTable none;
    EXPECT_EQ(ValidateCapacities(single, none, "x.json").error,
              "x.json: levels[0].conveyorBelts[0].cups: 1 cup, more than the 0 places of a ConveyorBelt3 belt");
}

TEST(CheckColourBalance, BalancedLevelsHaveNoProblems) {
    LevelData level;
    // Red: 3 + 8 places across two lines; Blue: 4; none is balanced like any colour.
    level.trayLines = {Line({{TypeTray::Slot3, TypeColor::Red, false}, {TypeTray::Slot4, TypeColor::Blue, true}}),
                       Line({{TypeTray::Slot8, TypeColor::Red, false}, {TypeTray::Slot6, TypeColor::none, false}})};
    // Red has 6 + 5 = 11 cups for 3 + 8 = 11 places, spread over two belts and two lines, so
    // totals count and grouping does not. The hidden Blue tray counts its 4 places like an open
    // one.
    level.conveyorBelts = {Belt(TypeConveyorBelt::ConveyorBelt1, std::vector<TypeColor>(6, TypeColor::Red)),
                           Belt(TypeConveyorBelt::ConveyorBelt2, std::vector<TypeColor>(4, TypeColor::Blue)),
                           Belt(TypeConveyorBelt::ConveyorBelt3, std::vector<TypeColor>(5, TypeColor::Red)),
                           Belt(TypeConveyorBelt::ConveyorBelt4, std::vector<TypeColor>(6, TypeColor::none))};
    LevelsDatabase database;
    database.levels = {LevelData{}, level};
    EXPECT_EQ(CheckColourBalance(database, "levels.json"), std::vector<std::string>{});
}

TEST(CheckColourBalance, ListsEveryMismatchPerLevelAndColour) {
    LevelsDatabase database;
    LevelData first;  // Red one cup short, a Yellow cup with no tray
    first.trayLines = {Line({{TypeTray::Slot4, TypeColor::Red, false}})};
    first.conveyorBelts = {Belt(TypeConveyorBelt::ConveyorBelt1, {TypeColor::Red, TypeColor::Yellow, TypeColor::Red}),
                           Belt(TypeConveyorBelt::ConveyorBelt1, {TypeColor::Red})};
    LevelData balanced;
    balanced.trayLines = {Line({{TypeTray::Slot3, TypeColor::Pink, false}})};
    balanced.conveyorBelts = {Belt(TypeConveyorBelt::ConveyorBelt2, std::vector<TypeColor>(3, TypeColor::Pink))};
    LevelData third;  // trays with no cups, and too many Green cups
    // Orange stands first in the line, yet the expected list has Green before Orange, so the order
    // of the report is not that of the trays.
    third.trayLines = {Line({{TypeTray::Slot6, TypeColor::Orange, false}, {TypeTray::Slot3, TypeColor::Green, false}})};
    third.conveyorBelts = {Belt(TypeConveyorBelt::ConveyorBelt1, std::vector<TypeColor>(4, TypeColor::Green))};
    database.levels = {first, balanced, third};

    // The balanced middle level adds no line but still takes its index, so the next faults are
    // reported under levels[2].
    EXPECT_EQ(CheckColourBalance(database, "levels.json"),
              (std::vector<std::string>{
                  "levels.json: levels[0]: Red has 3 cups but 4 tray places",
                  "levels.json: levels[0]: Yellow has 1 cup but 0 tray places",
                  "levels.json: levels[2]: Green has 4 cups but 3 tray places",
                  "levels.json: levels[2]: Orange has 0 cups but 6 tray places",
              }));
}

} // namespace

// The area check on its own terms: corners of every part after the belt's full rotation, and
// positions that are no number at all.
TEST(ValidateContent, KeepsEveryPartOfEveryBeltInsideTheArea) {
    BoardLimits limits;
    limits.capacities = Capacities();
    limits.maxTrayLines = 3;
    limits.maxBelts = 4;
    // Each shape has two boxes: the body reaches from z 0 to 2, the arrow from z -1 to 0 and up to
    // y 0.5. Messages name the box that leaves the area.
    for (auto& shape : limits.beltShapes) shape = {{{-0.5f, -0.1f, 0.0f}, {0.5f, 0.0f, 2.0f}}, {{-0.5f, 0.0f, -1.0f}, {0.5f, 0.5f, 0.0f}}};
    limits.beltArea = {{-3.0f, -0.1f, -5.0f}, {3.0f, 2.0f, 0.0f}};
    const auto levelWith = [](glm::vec3 position, glm::vec3 rotation) {
        LevelsDatabase database;
        LevelData level;
        level.trayLines = {Line({{TypeTray::Slot3, TypeColor::Red, false}})};
        ConveyorBeltData belt = Belt(TypeConveyorBelt::ConveyorBelt1, {TypeColor::Red, TypeColor::Red, TypeColor::Red});
        belt.position = position;
        belt.rotation = rotation;
        level.conveyorBelts = {belt};
        database.levels = {level};
        return database;
    };
    struct Case {
        glm::vec3 position, rotation;
        std::string expected;  // empty: inside
    };
    // Ordered comparisons with NaN are false, so a test that only asks whether a corner is beyond
    // a bound would let it through; the last two cases guard against that, for position and for
    // rotation.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The area ends at z = 0 with the edge included. A body 2 long at z -1.5 ends at 0.5 and is
    // out; turned by 180 degrees at z -1, the arrow ends at -1 + 1 = 0 and is in. A turn of 90
    // degrees at x 2 swings the body to x = 2 + 2 = 4, beyond 3.
    const Case cases[] = {
        {{0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, ""},
        {{0.0f, 0.0f, -1.5f}, {0.0f, 0.0f, 0.0f}, "its body reaches z = 0.5"},
        {{0.0f, 0.0f, -1.0f}, {0.0f, 180.0f, 0.0f}, ""},  // turned, the arrow on top touches the edge
        {{0.0f, 0.0f, -0.5f}, {0.0f, 180.0f, 0.0f}, "its arrow reaches z = 0.5"},
        {{2.0f, 0.0f, -3.0f}, {0.0f, 90.0f, 0.0f}, "its body reaches x = 4"},
        {{0.0f, 0.0f, -3.0f}, {90.0f, 0.0f, 0.0f}, "its body reaches y = "},  // tilted up on end
        {{nan, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f}, "reaches x = nan"},
        {{0.0f, 0.0f, -3.0f}, {0.0f, nan, 0.0f}, "reaches x = nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "belt at " << c.position.x << ", " << c.position.y << ", " << c.position.z
                                          << " turned " << c.rotation.y);
        const ValidationResult result = ValidateContent(levelWith(c.position, c.rotation), limits, "f.json");
        if (c.expected.empty()) {
            EXPECT_TRUE(result.ok) << result.error;
            continue;
        }
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error.rfind("f.json: levels[0].conveyorBelts[0]: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
}

// A file without levels would leave the player on an empty board for good: refused, naming
// the file, like every other file that can be neither won nor lost.
TEST(ValidateContent, RefusesAFileWithoutLevels) {
    // The loader itself accepts an empty level list, so this refusal has to come from the content
    // check.
    BoardLimits limits;
    limits.capacities = Capacities();
    limits.maxTrayLines = 3;
    limits.maxBelts = 4;
    const ValidationResult result = ValidateContent(LevelsDatabase{}, limits, "f.json");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.rfind("f.json: levels: no levels", 0), 0u) << result.error;
}
