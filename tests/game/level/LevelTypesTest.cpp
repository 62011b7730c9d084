/*
 * Checks the conversions between the level enums and their names, and the place count of the tray
 * kinds. One test sends the values from 0 up to each kind count through ToString and the matching
 * parser and expects the same number back. The others pin chosen names and numbers, and feed in
 * names and values that must be refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/level/LevelTypes.h"

using namespace Sortwell;

namespace {

TEST(LevelTypes, EveryNameParsesBackToItsValue) {
    for (int i = 0; i < ColorCount; ++i) {
        // Starts at a value other than the first one tried, so a parser that returned true without
        // writing its output would fail at index 0.
        TypeColor parsed = TypeColor::none;
        ASSERT_TRUE(TryParseTypeColor(ToString(static_cast<TypeColor>(i)), parsed)) << i;
        EXPECT_EQ(static_cast<int>(parsed), i);
    }
    for (int i = 0; i < TrayKindCount; ++i) {
        TypeTray parsed = TypeTray::Slot8;
        ASSERT_TRUE(TryParseTypeTray(ToString(static_cast<TypeTray>(i)), parsed)) << i;
        EXPECT_EQ(static_cast<int>(parsed), i);
    }
    for (int i = 0; i < ConveyorBeltKindCount; ++i) {
        TypeConveyorBelt parsed = TypeConveyorBelt::ConveyorBelt4;
        ASSERT_TRUE(TryParseTypeConveyorBelt(ToString(static_cast<TypeConveyorBelt>(i)), parsed)) << i;
        EXPECT_EQ(static_cast<int>(parsed), i);
    }
}

TEST(LevelTypes, NamesAreExactAndValuesAreFixed) {
    // The values index the manager's tables, so the order of names is part of the content format.
    EXPECT_EQ(ToString(TypeColor::Red), "Red");
    EXPECT_EQ(ToString(TypeColor::Yellow), "Yellow");
    EXPECT_EQ(ToString(TypeColor::none), "none");
    EXPECT_EQ(static_cast<int>(TypeColor::none), 7);
    EXPECT_EQ(ToString(TypeTray::Slot6), "Slot6");
    EXPECT_EQ(ToString(TypeConveyorBelt::ConveyorBelt3), "ConveyorBelt3");
    // 8 is one past none; a number without a name gives "?" instead of an empty string.
    EXPECT_EQ(ToString(static_cast<TypeColor>(8)), "?");
    EXPECT_EQ(ToString(static_cast<TypeTray>(-1)), "?");

    TypeColor color = TypeColor::Blue;
    for (const std::string bad : {"red", "None", "Red ", "", "7", "Teal"}) {
        EXPECT_FALSE(TryParseTypeColor(bad, color)) << '"' << bad << '"';
    }
    EXPECT_EQ(color, TypeColor::Blue) << "a failed parse leaves the output alone";
    TypeTray tray = TypeTray::Slot3;
    EXPECT_FALSE(TryParseTypeTray("Slot5", tray));
    TypeConveyorBelt belt = TypeConveyorBelt::ConveyorBelt1;
    EXPECT_FALSE(TryParseTypeConveyorBelt("ConveyorBelt0", belt));
}

TEST(LevelTypes, TrayPlacesFollowTheKindNames) {
    EXPECT_EQ(TrayPlaces(TypeTray::Slot3), 3);
    EXPECT_EQ(TrayPlaces(TypeTray::Slot4), 4);
    EXPECT_EQ(TrayPlaces(TypeTray::Slot6), 6);
    EXPECT_EQ(TrayPlaces(TypeTray::Slot8), 8);
    // The 4 is a kind number here, not Slot4: it names no kind, so it has no places.
    EXPECT_EQ(TrayPlaces(static_cast<TypeTray>(4)), 0);
}

} // namespace
