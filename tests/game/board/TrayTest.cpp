/*
 * Checks how trays take cups, close, leave the board and make room for the trays behind them.
 * Tests build a level through the shared fixture and send cups either by pressing a belt's arrow
 * or by handing a list straight to a tray. Events are then timed in simulated time, counted from
 * the moment cups are assigned, a tray closes or a line drops its front tray. A line's list
 * shrinks as trays leave, so references to the trays under test are taken beforehand.
 */
#include "BoardFixture.h"

namespace BoardTest {
namespace {

class TrayTest : public BoardFixture {
protected:
    // The first time at which the condition holds, stepping from now for at most `seconds`;
    // -1 if it never does. Measured from `origin`.
    template <class F>
    double FirstTime(F condition, double origin, double seconds = 3.0) {
        // The condition is tested before each step, so one that already holds returns the present
        // time less `origin`, not the time it became true. Several events must therefore be
        // awaited in the order they happen. The answer is no finer than one Frame.
        const double end = Now() + seconds;
        while (Now() <= end) {
            if (condition()) return Now() - origin;
            world.Step(Frame);
        }
        return -1.0;
    }
};

// Three cups into an empty Slot3 tray: each flight takes 0.67 s; the first landing closes
// the tray, which then shuts its lids, rises, tilts and slides off while the other two cups
// finish their hops in their slots.
TEST_F(TrayTest, AFullTrayClosesAtTheFirstLandingAndFliesAwayOnItsTimeline) {
    LevelData level;
    // A second line keeps the level going, so the board is not cleared under the tray.
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)}), LineOf({TrayOf(TypeTray::Slot3, TypeColor::Blue)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 3))};
    StartBoard(std::vector<LevelData>{level});
    Tray& tray = FrontTray(0);
    TraysCtr& line = LineAt(0);
    const std::vector<Cup*> cups = CupsOn(0);
    GameObject& trayObject = tray.GetGameObject();
    GameObject& lids = *tray.lidLeft->GetGameObject().Parent();
    const glm::vec3 rest = trayObject.Position();

    // Emptied just before the press, so that the first entry of each sound list belongs to this
    // send.
    ClearRecords();
    PressArrow(BeltAt(0));
    const double t0 = Now();
    // The cups belong to the tray and hang from its markers before this test runs a single frame.
    // Holding all its cups is not yet the Full state, which comes with the first landing.
    ASSERT_EQ(Raw(tray.cups), cups);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(cups[k]->GetGameObject().Parent(), tray.slotPositions[k].Get());
    EXPECT_EQ(cups[0]->CurrentState, CupState::Tray);
    EXPECT_TRUE(cups[0]->IsMove);

    const double landed = FirstTime([&] { return tray.CurrentState == TrayState::Full; }, t0);
    EXPECT_NEAR(landed, 0.67, Slack);
    EXPECT_NEAR(SoundTimes("Jump").at(0) - t0, 0.27, Slack);
    // The landing as an absolute time: with t0 at 2.0 s, L would be about 2.67.
    const double L = t0 + landed;
    EXPECT_EQ(tray.CurrentState, TrayState::Full);
    EXPECT_TRUE(tray.IsMove);
    EXPECT_TRUE(line.trays.empty()) << "the line drops its closing tray at once";
    EXPECT_TRUE(line.IsMove);
    EXPECT_EQ(manager->CountCheckCombo, 1);
    for (Cup* cup : cups) EXPECT_TRUE(cup->IsAnim) << "every cup rides out with the tray";
    EXPECT_NEAR(HapticTimes(HapticKind::LightImpact).back(), L, 1e-6);

    // The waits follow the timeline: lids at 0.1 s, rise at 0.2, cups squashed to 0.7 at 0.3,
    // slide at 0.5. Each begins where the last one stopped, so swapping two would report a start
    // time instead of the event's.
    EXPECT_NEAR(FirstTime([&] { return lids.IsActiveSelf(); }, L), 0.1, Slack);
    // A move that begins at 0.2 s shows its first change of position one step later, hence the
    // extra Frame, here and for the slide.
    EXPECT_NEAR(FirstTime([&] { return trayObject.Position().y > rest.y + 1e-4f; }, L), 0.2 + Frame, Slack);
    EXPECT_NEAR(FirstTime([&] { return cups[0]->GetGameObject().LocalScale().y < 0.7f + 1e-4f; }, L,
                          1.0),
                0.3, Slack);
    const double slideFrom = FirstTime([&] { return trayObject.Position().x != rest.x; }, L);
    EXPECT_NEAR(slideFrom, 0.5 + Frame, Slack);
    ASSERT_EQ(SoundCount("Done"), 1);
    EXPECT_NEAR(SoundTimes("Done")[0] - L, 0.35, Slack);
    EXPECT_TRUE(tray.effectClose->IsActiveSelf());
    EXPECT_NEAR(trayObject.Position().y, rest.y + 0.7f, 1e-4f);

    // The tray is level again when it settles, so the final angle would not show the tilt. The
    // condition runs once per step and keeps the largest angle it sees.
    float tilt = 0.0f;
    const double settled = FirstTime(
        [&] {
            tilt = std::max(tilt, trayObject.LocalEulerAngles().x);
            return !tray.IsMove;
        },
        L);
    EXPECT_NEAR(settled, 2.0, Slack);
    EXPECT_NEAR(tilt, 8.0f, 0.05f);
    EXPECT_NEAR(trayObject.LocalEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_LT(glm::distance(trayObject.Position(), rest + glm::vec3(-10.0f, 0.7f, 0.0f)), 1e-4f);
    // The cups hang from the slot markers and travel with them, so world positions are compared
    // with where the markers are now, after the slide.
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_FALSE(cups[k]->IsAnim);
        EXPECT_FALSE(cups[k]->IsMove);
        EXPECT_LT(glm::distance(cups[k]->GetGameObject().Position(), tray.slotPositions[k]->Position()), 1e-4f);
    }
    EXPECT_TRUE(trayObject.IsActiveSelf()) << "the tray stays, off the board";
}

TEST_F(TrayTest, AcceptanceAndAssignment) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot4, TypeColor::Red)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 2), {-2.0f, 0.0f, -5.0f}),
                           BeltOf(Repeat(TypeColor::Red, 5), {0.0f, 0.0f, -5.0f}),
                           BeltOf({TypeColor::Green, TypeColor::Red}, {2.0f, 0.0f, -5.0f})};
    StartBoard(std::vector<LevelData>{level});
    Tray& tray = FrontTray(0);
    const std::vector<Cup*> two = CupsOn(0), five = CupsOn(1), mixed = CupsOn(2);

    // An empty offer is accepted, but one wrong colour spoils a group wherever it stands: red
    // before green is refused too, so checking the first cup alone would not do.
    EXPECT_TRUE(tray.CanAcceptCups({}));
    EXPECT_FALSE(tray.CanAcceptCups({mixed[0], mixed[1]}));
    EXPECT_FALSE(tray.CanAcceptCups({mixed[1], mixed[0]}));

    CupList first{two[0], two[1]};
    tray.AddCups(first, nullptr);
    ASSERT_EQ(Raw(tray.cups), two);

    int calls = 0;
    std::vector<Cup*> reported;
    // Two of the four places are taken, so of five cups offered the first two go in and three
    // remain. AddCups removes what it takes from the caller's list and reports only this call's
    // cups, not the tray's whole content.
    CupList offered{five[0], five[1], five[2], five[3], five[4]};
    tray.AddCups(offered, [&](CupList* selection) {
        ++calls;
        reported = Raw(*selection);
    });
    EXPECT_EQ(Raw(offered), (std::vector<Cup*>{five[2], five[3], five[4]}));
    EXPECT_EQ(Raw(tray.cups), (std::vector<Cup*>{two[0], two[1], five[0], five[1]}));
    EXPECT_EQ(five[0]->GetGameObject().Parent(), tray.slotPositions[2].Get());
    EXPECT_EQ(five[1]->GetGameObject().Parent(), tray.slotPositions[3].Get());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported, (std::vector<Cup*>{five[0], five[1]}));
    EXPECT_TRUE(five[1]->IsAnim);
    EXPECT_FALSE(five[2]->IsAnim);
    EXPECT_TRUE(tray.IsFull());

    // Full: still says yes to its colour, but takes nothing and reports nothing.
    EXPECT_TRUE(tray.CanAcceptCups(offered));
    tray.AddCups(offered, [&](CupList*) { ++calls; });
    EXPECT_EQ(offered.size(), 3u);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(five[2]->IsAnim);
}

TEST_F(TrayTest, CupsFromAWaitingSlotAllSoundAtOnceAndTakeOffATenthApart) {
    LevelData level;
    // Red waits behind green and the other line shows blue, so no front tray takes red and the red
    // cups have to go to a slot.
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Green), TrayOf(TypeTray::Slot3, TypeColor::Red)}),
                       LineOf({TrayOf(TypeTray::Slot3, TypeColor::Blue)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 3), {-2.0f, 0.0f, -5.0f}),
                           BeltOf(Repeat(TypeColor::Green, 3), {2.0f, 0.0f, -5.0f})};
    StartBoard(std::vector<LevelData>{level});
    const std::vector<Cup*> reds = CupsOn(0);
    // A reference to the tray itself, since its index falls from 1 to 0 when the green tray
    // leaves.
    Tray& red = *LineAt(0).trays[1].Get();

    PressArrow(BeltAt(0));
    Run(1.0);
    ASSERT_EQ(Raw(slots[0]->cups), reds);
    for (Cup* cup : reds) ASSERT_EQ(cup->CurrentState, CupState::Slot);
    EXPECT_FALSE(slots[0]->IsActive);

    ClearRecords();
    PressArrow(BeltAt(1));  // the green tray fills and leaves; the red one comes to the front
    ASSERT_TRUE(RunUntil([&] { return red.cups.size() == 3; }, 3.0));
    // RunUntil stops in the step that assigned the reds, so the last three sounds can be compared
    // with this time exactly.
    const double assigned = Now();
    const std::vector<double> flies = SoundTimes("Fly");
    ASSERT_EQ(flies.size(), 6u);  // three greens, then the three reds together
    for (size_t i = 3; i < 6; ++i) EXPECT_EQ(flies[i], assigned);
    EXPECT_TRUE(slots[0]->cups.empty());
    EXPECT_TRUE(slots[0]->IsActive) << "an emptied slot is marked free again";

    for (size_t i = 0; i < 3; ++i) {
        // The change to the Tray state marks the take-off: 0.1, 0.2 and 0.3 s after the assignment
        // for the three cups.
        ASSERT_TRUE(RunUntil([&] { return reds[i]->CurrentState == CupState::Tray; }, 1.0));
        EXPECT_NEAR(Now() - assigned, 0.1 * static_cast<double>(i + 1), Slack) << "cup " << i;
    }
}

TEST_F(TrayTest, TheLineDropsItsFrontTrayAndSlidesTheRestUpHalfASecondLater) {
    options.trayWidth = 0.5f;
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red), TrayOf(TypeTray::Slot3, TypeColor::Green),
                               TrayOf(TypeTray::Slot3, TypeColor::Blue, true)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 3))};
    StartBoard(std::vector<LevelData>{level});
    TraysCtr& line = LineAt(0);
    Tray& green = *line.trays[1].Get();
    Tray& blue = *line.trays[2].Get();
    // Kept by value, because the places themselves move: with a width of 0.5, places 0 and 1 go
    // 0.5 along z, while place 2, left without a tray, stays.
    const glm::vec3 place0 = line.positions[0]->Position(), place1 = line.positions[1]->Position();
    const glm::vec3 place2 = line.positions[2]->Position();
    EXPECT_LT(glm::distance(green.GetGameObject().Position(), place1), 1e-5f);
    EXPECT_EQ(FrontTray(0).CurrentState, TrayState::Active);
    EXPECT_EQ(green.CurrentState, TrayState::None);
    EXPECT_TRUE(blue.objectHide->IsActiveSelf());
    EXPECT_FALSE(blue.objectShow->IsActiveSelf());

    PressArrow(BeltAt(0));
    // The line raises IsMove in the step that drops its front tray, so this catches the moment of
    // removal.
    ASSERT_TRUE(RunUntil([&] { return line.IsMove; }, 1.0));
    const double removed = Now();
    ASSERT_EQ(line.trays.size(), 2u);
    const glm::vec3 greenFrom = green.GetGameObject().Position();

    const double slideStart = [&] {
        RunUntil([&] { return glm::distance(green.GetGameObject().Position(), greenFrom) > 1e-5f; }, 1.0);
        return Now() - removed;
    }();
    EXPECT_NEAR(slideStart, 0.5 + Frame, Slack);
    // The places themselves moved on by the trays' width along z.
    EXPECT_LT(glm::distance(line.positions[0]->Position(), place0 + glm::vec3(0.0f, 0.0f, 0.5f)), 1e-5f);
    EXPECT_LT(glm::distance(line.positions[1]->Position(), place1 + glm::vec3(0.0f, 0.0f, 0.5f)), 1e-5f);
    EXPECT_LT(glm::distance(line.positions[2]->Position(), place2), 1e-5f) << "an empty place does not move";

    ASSERT_TRUE(RunUntil([&] { return !line.IsMove; }, 1.0));
    // A 0.5 s wait plus a 0.2 s slide. IsMove covers both, so the line is busy before anything
    // visibly moves.
    EXPECT_NEAR(Now() - removed, 0.7, Slack);
    EXPECT_LT(glm::distance(green.GetGameObject().Position(), line.positions[0]->Position()), 1e-5f);
    EXPECT_LT(glm::distance(blue.GetGameObject().Position(), line.positions[1]->Position()), 1e-5f);
    EXPECT_EQ(green.CurrentState, TrayState::Active);
    EXPECT_EQ(blue.CurrentState, TrayState::None);
    EXPECT_TRUE(blue.objectHide->IsActiveSelf()) << "still hidden behind the front";
}

TEST_F(TrayTest, AHiddenTrayIsRevealedAtTheFrontAndComesBackToItsRestingScale) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red), TrayOf(TypeTray::Slot3, TypeColor::Blue, true)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 3))};
    StartBoard(std::vector<LevelData>{level});
    Tray& hidden = *LineAt(0).trays[1].Get();
    // Moved off the resting 0.4 first, so that the scale check below shows the reveal really sets
    // it back.
    hidden.GetGameObject().SetLocalScale(glm::vec3(0.9f));
    PressArrow(BeltAt(0));
    ASSERT_TRUE(RunUntil([&] { return hidden.CurrentState == TrayState::Active; }, 3.0));
    EXPECT_FALSE(hidden.objectHide->IsActiveSelf());
    EXPECT_TRUE(hidden.objectShow->IsActiveSelf());
    // The flag outlasts the reveal: objectHide and objectShow tell whether the tray looks hidden,
    // IsHide does not.
    EXPECT_TRUE(hidden.IsHide);
    EXPECT_EQ(hidden.GetGameObject().LocalScale(), glm::vec3(0.4f));
    EXPECT_EQ(hidden.trayColor, TypeColor::Blue);
    EXPECT_EQ(hidden.trayRenderers[0]->GetMaterial(0), materials[static_cast<size_t>(TypeColor::Blue)]);
}

TEST_F(TrayTest, TheLastTrayOfALineLeavesItEmptyAndSettledHalfASecondLater) {
    LevelData level;
    level.trayLines = {LineOf({TrayOf(TypeTray::Slot3, TypeColor::Red)}), LineOf({TrayOf(TypeTray::Slot3, TypeColor::Blue)})};
    level.conveyorBelts = {BeltOf(Repeat(TypeColor::Red, 3))};
    StartBoard(std::vector<LevelData>{level});
    TraysCtr& line = LineAt(0);
    PressArrow(BeltAt(0));
    ASSERT_TRUE(RunUntil([&] { return line.IsMove; }, 1.0));
    const double removed = Now();
    ASSERT_TRUE(RunUntil([&] { return !line.IsMove; }, 1.0));
    // With no tray behind there is nothing to slide, so only the wait remains, not the 0.7 s of a
    // line that advances.
    EXPECT_NEAR(Now() - removed, 0.5, Slack);
    EXPECT_TRUE(line.trays.empty());

    // An advance of an empty line runs its completion once, at once.
    int calls = 0;
    line.UpdateTray([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(TrayTest, AuthoringModePlacesTraysButActivatesNone) {
    // The board starts on an empty level so that the tray lines are loaded only after IsTools is
    // set. Without that flag the front tray would come up Active.
    StartBoard(std::vector<LevelData>{LevelData{}});
    manager->IsTools = true;
    manager->LoadTrayLines({LineOf({TrayOf(TypeTray::Slot4, TypeColor::Red), TrayOf(TypeTray::Slot6, TypeColor::Blue)})});
    TraysCtr& line = LineAt(0);
    ASSERT_EQ(line.trays.size(), 2u);
    EXPECT_EQ(line.trays[0]->CurrentState, TrayState::None);
    EXPECT_EQ(line.trays[0]->trayType, TypeTray::Slot4);
    EXPECT_EQ(line.trays[1]->slotPositions.size(), 6u);
    EXPECT_LT(glm::distance(line.trays[1]->GetGameObject().Position(), line.positions[1]->Position()), 1e-5f);

    // Without lids a closing tray shuts nothing.
    Tray& tray = *line.trays[0].Get();
    // Reached through lidLeft, so it must be fetched before that is cleared.
    GameObject& lids = *tray.lidLeft->GetGameObject().Parent();
    tray.lidLeft = nullptr;
    tray.CloseTray();
    EXPECT_FALSE(lids.IsActiveSelf());
}

} // namespace
} // namespace BoardTest
