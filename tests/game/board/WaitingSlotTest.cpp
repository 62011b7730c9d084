#include "BoardFixture.h"

namespace BoardTest {
namespace {

class WaitingSlotTest : public BoardFixture {
protected:
    // Cups of every colour on belts, a green tray line, three-place waiting slots.
    void StartSlotBoard(std::vector<ConveyorBeltData> belts) {
        options.slotPlaces = 3;
        LevelData level;
        level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Green)})};
        level.conveyorBelts = std::move(belts);
        StartBoard(std::vector<LevelData>{level});
    }
};

TEST_F(WaitingSlotTest, WhatASlotAccepts) {
    StartSlotBoard({BeltOf(Repeat(TypeColor::Red, 3), {-2.0f, 0.0f, -5.0f}),
                    BeltOf({TypeColor::Green, TypeColor::Red}, {0.0f, 0.0f, -5.0f}),
                    BeltOf(Repeat(TypeColor::Red, 2), {2.0f, 0.0f, -5.0f})});
    WaitingSlot& slot = *slots[0];
    Cup& green = CupOn(1, 0);
    Cup& red = CupOn(2, 0);
    EXPECT_TRUE(slot.CanAcceptCups({&green})) << "an empty slot takes any colour";
    EXPECT_TRUE(slot.CanAcceptCups({}));

    PressArrow(BeltAt(0));  // three reds, no red tray: into slot 0
    Run(1.0);
    ASSERT_EQ(slot.cups.size(), 3u);
    EXPECT_TRUE(slot.IsFull());
    EXPECT_FALSE(slot.CanAcceptCups({&red}));

    slot.cups.pop_back();
    EXPECT_FALSE(slot.IsFull());
    EXPECT_FALSE(slot.CanAcceptCups({&green}));
    EXPECT_FALSE(slot.CanAcceptCups({&green, &red})) << "only the first incoming cup is compared";
    EXPECT_TRUE(slot.CanAcceptCups({&red}));
    EXPECT_TRUE(slot.CanAcceptCups({&red, &green}));

    slot.CheckReset();
    EXPECT_FALSE(slot.IsActive) << "still holds cups";
    slot.cups.clear();
    slot.CheckReset();
    EXPECT_TRUE(slot.IsActive);
}

TEST_F(WaitingSlotTest, AGroupLargerThanTheSlotIsTakenFromTheFrontAndPlacedATenthApart) {
    StartSlotBoard({BeltOf(Repeat(TypeColor::Red, 5))});
    WaitingSlot& slot = *slots[0];
    const std::vector<Cup*> five = CupsOn(0);
    CupList group{five[0], five[1], five[2], five[3], five[4]};
    ClearRecords();
    slot.AddCups(group, [](CupList*) { ADD_FAILURE() << "the slot never reports"; });
    const double offered = Now();
    EXPECT_EQ(Raw(group), (std::vector<Cup*>{five[3], five[4]}));
    EXPECT_FALSE(slot.IsActive);
    EXPECT_TRUE(slot.cups.empty()) << "placed one by one, later";
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(five[i]->IsAnim);
    EXPECT_FALSE(five[3]->IsAnim);

    std::vector<double> placedAt(3, -1.0);
    while (Now() - offered < 0.5) {
        world.Step(Frame);
        for (size_t i = 0; i < slot.cups.size(); ++i)
            if (placedAt[i] < 0) placedAt[i] = Now() - offered;
    }
    EXPECT_EQ(Raw(slot.cups), (std::vector<Cup*>{five[0], five[1], five[2]}));
    EXPECT_NEAR(placedAt[0], Frame, 1e-6) << "a zero wait still waits for the next frame";
    EXPECT_NEAR(placedAt[1], 0.1, Slack);
    EXPECT_NEAR(placedAt[2], 0.2, Slack);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(five[k]->GetGameObject().Parent(), slot.slotPositions[k].Get());
    EXPECT_EQ(SoundCount("Fly"), 3);
}

// The flight into the slot: 30 % of the way and 1.5 up in 0.25 s, "Jump", a 0.3 s hop onto
// the marker, a light impact; the cup ends in the Slot state with both flags clear.
TEST_F(WaitingSlotTest, ACupFliesOffItsBeltIntoItsPlace) {
    StartSlotBoard({BeltOf({TypeColor::Red, TypeColor::Blue})});
    WaitingSlot& slot = *slots[0];
    Cup& cup = CupOn(0, 0);
    Cup& next = CupOn(0, 1);
    const glm::vec3 from = cup.GetGameObject().Position();
    ClearRecords();
    manager->OnCupClicked(cup);
    const double sent = Now();
    world.Step(Frame);  // the placement step
    EXPECT_EQ(cup.CurrentState, CupState::Slot);
    EXPECT_TRUE(cup.IsMove);
    EXPECT_TRUE(cup.IsAnim);
    EXPECT_EQ(BeltAt(0).GetCupAt(0), &next);
    EXPECT_EQ(next.CurrentState, CupState::Active);

    const glm::vec3 target = slot.slotPositions[0]->Position();
    const glm::vec3 peak = from + 0.3f * (target - from) + glm::vec3(0.0f, 1.5f, 0.0f);
    ASSERT_TRUE(RunUntil([&] { return SoundCount("Jump") == 1; }, 1.0));
    EXPECT_NEAR(Now() - sent, Frame + 0.25, Slack);
    EXPECT_LT(glm::distance(cup.GetGameObject().Position(), peak), 1e-3f);

    ASSERT_TRUE(RunUntil([&] { return !cup.IsMove; }, 1.0));
    EXPECT_NEAR(Now() - sent, Frame + 0.55, Slack);
    EXPECT_FALSE(cup.IsAnim);
    EXPECT_EQ(cup.CurrentState, CupState::Slot);
    EXPECT_LT(glm::distance(cup.GetGameObject().Position(), target), 1e-4f);
    EXPECT_EQ(HapticCount(HapticKind::LightImpact), 1);
}

TEST_F(WaitingSlotTest, AFollowerTakenBehindTheFrontWaitsForItsTurn) {
    StartSlotBoard({BeltOf(Repeat(TypeColor::Red, 3))});
    const std::vector<Cup*> row = CupsOn(0);
    CupList group{row[2]};  // the last cup of the row
    slots[0]->AddCups(group, nullptr);
    Run(1.0);
    EXPECT_EQ(Raw(slots[0]->cups), (std::vector<Cup*>{row[2]}));
    EXPECT_EQ(row[2]->CurrentState, CupState::Lock);
    EXPECT_EQ(BeltAt(0).GetTotalCups(), 3);

    manager->OnCupClicked(*row[0]);  // the two reds ahead go: the follower list skips nothing
    ASSERT_TRUE(RunUntil([&] { return row[2]->CurrentState == CupState::Slot; }, 2.0));
    EXPECT_EQ(BeltAt(0).GetTotalCups(), 0);
}

// Two offers within the placement spacing: the second sees the places the first has promised,
// so the slot never takes a cup it has no place for, and what it leaves stays with the caller.
TEST_F(WaitingSlotTest, OffersWithinThePlacementSpacingNeverPromiseMorePlacesThanThereAre) {
    StartSlotBoard({BeltOf(Repeat(TypeColor::Red, 2), {-2.0f, 0.0f, -5.0f}), BeltOf(Repeat(TypeColor::Red, 2), {2.0f, 0.0f, -5.0f}),
                    BeltOf({TypeColor::Green}, {0.0f, 0.0f, -5.0f})});
    WaitingSlot& slot = *slots[0];
    const std::vector<Cup*> a = CupsOn(0), b = CupsOn(1);
    CupList first{a[0], a[1]}, second{b[0], b[1]};
    slot.AddCups(first, nullptr);
    CupList green{&CupOn(2, 0)};
    EXPECT_FALSE(slot.CanAcceptCups(green)) << "promised to red, though nothing is placed yet";
    EXPECT_TRUE(slot.CanAcceptCups(second));
    slot.AddCups(second, nullptr);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(Raw(second), (std::vector<Cup*>{b[1]}));
    EXPECT_FALSE(b[1]->IsAnim);

    Run(1.5);
    EXPECT_EQ(Raw(slot.cups), (std::vector<Cup*>{a[0], b[0], a[1]}));
    EXPECT_TRUE(slot.promisedCups.empty());
    EXPECT_EQ(BeltAt(1).GetCupAt(0), b[1]);
    EXPECT_EQ(b[1]->GetGameObject().Parent(), &BeltAt(1).GetGameObject());
}

// Waiting cups move on to a tray only once they rest in their slot; a cup still on its way is
// left to its slot's own flight and moves on at a later check.
TEST_F(WaitingSlotTest, CupsStillArrivingAreNotHandedToATray) {
    StartSlotBoard({BeltOf(Repeat(TypeColor::Green, 2))});
    // The green tray is busy elsewhere: pretend it is full for the send, so both go to a slot.
    Tray& green = FrontTray(0);
    CupList placeholders;
    for (int k = 0; k < 3; ++k) placeholders.emplace_back(&world.CreateObject("Placeholder").AddComponent<Cup>());
    green.cups = placeholders;
    const std::vector<Cup*> row = CupsOn(0);
    manager->OnCupClicked(*row[0]);
    world.Step(Frame);
    ASSERT_EQ(Raw(slots[0]->cups), (std::vector<Cup*>{row[0]}));
    green.cups.clear();

    manager->CheckSlotUpdateTray();  // the first cup is in the air, the second not even placed
    EXPECT_EQ(slots[0]->cups.size(), 1u);
    EXPECT_TRUE(green.cups.empty());

    ASSERT_TRUE(RunUntil([&] { return slots[0]->cups.size() == 2 && !row[0]->IsAnim && !row[1]->IsAnim; }, 2.0));
    EXPECT_EQ(row[1]->CurrentState, CupState::Slot);
    manager->CheckSlotUpdateTray();
    EXPECT_EQ(Raw(green.cups), row);
    EXPECT_TRUE(slots[0]->cups.empty());
    ASSERT_TRUE(RunUntil([&] { return !row[1]->IsAnim; }, 2.0));
    EXPECT_EQ(row[0]->CurrentState, CupState::Tray);
    EXPECT_EQ(row[1]->CurrentState, CupState::Tray);
}

TEST_F(WaitingSlotTest, ACupPromisedToASlotButStillOnItsBeltEndsInTheTrayThatLaterTakesIt) {
    StartSlotBoard({BeltOf({TypeColor::Blue, TypeColor::Green})});
    Tray& green = FrontTray(0);
    Cup& blue = CupOn(0, 0);
    Cup& cup = CupOn(0, 1);
    CupList promised{&cup};
    slots[0]->AddCups(promised, nullptr);
    world.Step(Frame);
    ASSERT_EQ(Raw(slots[0]->cups), (std::vector<Cup*>{&cup}));
    ASSERT_EQ(cup.CurrentState, CupState::Lock);

    manager->CheckSlotUpdateTray();  // it has not even left its belt: it stays the slot's
    EXPECT_TRUE(green.cups.empty());

    manager->OnCupClicked(blue);  // blue goes to another slot, the green cup comes to the front
    ASSERT_TRUE(RunUntil([&] { return cup.CurrentState == CupState::Slot && !cup.IsAnim; }, 2.0));
    Run(1.0);  // the watcher's next pass hands it on
    EXPECT_EQ(Raw(green.cups), (std::vector<Cup*>{&cup}));
    ASSERT_TRUE(RunUntil([&] { return cup.CurrentState == CupState::Tray && !cup.IsAnim; }, 2.0));
    EXPECT_LT(glm::distance(cup.GetGameObject().Position(), green.slotPositions[0]->Position()), 1e-4f);
}

// Cups leave a slot from the front and the others stay on their places; a cup that joins later
// takes a place that is free, not the one whose index is the count, where a cup may still stand.
TEST_F(WaitingSlotTest, ACupJoiningAfterAPartialDepartureTakesAFreePlace) {
    options.slotPlaces = 3;
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red), TrayOf(TypeTray::Slot3, TypeColor::Blue)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 3), {-2.0f, 0.0f, -5.0f}), BeltOf({TypeColor::Red}, {0.0f, 0.0f, -5.0f}),
                           BeltOf(Repeat(TypeColor::Red, 2), {2.0f, 0.0f, -5.0f})};
    StartBoard(std::vector<LevelData>{level});
    WaitingSlot& slot = *slots[0];
    Tray& red = FrontTray(0);
    const std::vector<Cup*> parked = CupsOn(0);
    CupList group(parked.begin(), parked.end());
    slot.AddCups(group, nullptr);
    PressArrow(BeltAt(2));  // two reds into the red tray, which keeps one place
    ASSERT_TRUE(RunUntil([&] { return slot.cups.size() == 3 && !parked[2]->IsAnim; }, 2.0));

    // The watcher hands the front cup to the tray's last place; the other two stay put.
    ASSERT_TRUE(RunUntil([&] { return slot.cups.size() == 2; }, 2.0));
    ASSERT_EQ(Raw(slot.cups), (std::vector<Cup*>{parked[1], parked[2]}));
    EXPECT_EQ(red.cups.size(), 3u);

    Cup& late = CupOn(1, 0);
    CupList joining{&late};
    slot.AddCups(joining, nullptr);
    ASSERT_TRUE(RunUntil([&] { return slot.cups.size() == 3 && !late.IsAnim; }, 2.0));
    EXPECT_EQ(late.GetGameObject().Parent(), slot.slotPositions[0].Get());
    std::vector<const GameObject*> places;
    for (const auto& cup : slot.cups) places.push_back(cup->GetGameObject().Parent());
    std::sort(places.begin(), places.end());
    EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end()) << "two cups on one place";
    for (const auto& cup : slot.cups)
        EXPECT_LT(glm::distance(cup->GetGameObject().Position(), cup->GetGameObject().Parent()->Position()), 1e-4f);
}

} // namespace
} // namespace BoardTest
