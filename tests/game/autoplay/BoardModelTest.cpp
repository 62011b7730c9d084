/*
 * Checks BoardModel, which works out a press on a belt without running the game's scene. Small
 * helpers build boards by hand and read back counts; a table then presses one belt per board and
 * compares the outcome and where the cups ended up. Further tests follow covers, left-behind cups
 * and level endings over several calls, and check the conversion from level data and the key that
 * tells boards apart. Press changes the board it is called on, so the tests copy a board when they
 * still need its start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/autoplay/BoardModel.h"

using namespace Sortwell;
using Outcome = BoardModel::Outcome;
using Status = BoardModel::Status;

namespace {

constexpr TypeColor R = TypeColor::Red;
constexpr TypeColor G = TypeColor::Green;
constexpr TypeColor B = TypeColor::Blue;

// coveredBy holds the indices of the belts lying on this one. The cups go in front first and start
// as not left behind.
BoardModel::Belt Belt(std::vector<TypeColor> colors, std::vector<int> coveredBy = {}) {
    BoardModel::Belt belt;
    for (TypeColor color : colors) belt.cups.push_back({color, false});
    belt.coveredBy = std::move(coveredBy);
    return belt;
}

BoardModel::Tray Tray(TypeColor color, int capacity, int assigned = 0) { return {color, capacity, assigned}; }

// x is the line's place from left to right and decides between equally full front trays; the order
// in board.lines does not.
BoardModel::Line Line(float x, std::vector<BoardModel::Tray> trays) { return {std::move(trays), x}; }

BoardModel::Slot Slot(float x, int capacity, std::vector<TypeColor> cups = {}) { return {capacity, std::move(cups), x}; }

// An empty line gives -1, which keeps it apart from a front tray with no cups assigned, 0.
std::vector<int> Assigned(const BoardModel& board) {
    std::vector<int> out;
    for (const auto& line : board.lines) out.push_back(line.trays.empty() ? -1 : line.trays.front().assigned);
    return out;
}

std::vector<int> Held(const BoardModel& board) {
    std::vector<int> out;
    for (const auto& slot : board.slots) out.push_back(static_cast<int>(slot.cups.size()));
    return out;
}

std::vector<int> TrayCounts(const BoardModel& board) {
    std::vector<int> out;
    for (const auto& line : board.lines) out.push_back(static_cast<int>(line.trays.size()));
    return out;
}

} // namespace

// Where the cups of one press go. After the press the board has settled: assigned counts
// are those of the front trays left (-1 for an empty line), full trays have gone.
TEST(BoardModel, RoutesAPressLikeTheBoard) {
    struct Case {
        const char* what;
        BoardModel board;
        int belt;
        Outcome outcome;
        std::vector<int> frontAssigned;
        std::vector<int> traysPerLine;
        std::vector<int> slotHeld;
        int cupsLeftOnBelt;
    };
    std::vector<Case> cases;
    {
        // Two reds go and the blue stops the send, so the last red stays although the tray still
        // has two free places.
        BoardModel board;
        board.belts = {Belt({R, R, B, R})};
        board.lines = {Line(0, {Tray(R, 4), Tray(B, 3)})};
        board.slots = {Slot(0, 4)};
        cases.push_back({"the send stops at the first cup of another colour", board, 0, Outcome::Placed, {2}, {2}, {0}, 2});
    }
    {
        // 3 + 2 free places take exactly the five reds. Both trays leave, and the green ones
        // behind them come forward with nothing assigned.
        BoardModel board;
        board.belts = {Belt({R, R, R, R, R, G})};
        board.lines = {Line(0, {Tray(R, 3), Tray(G, 3)}), Line(1, {Tray(R, 4, 2), Tray(G, 3)})};
        board.slots = {Slot(0, 4)};
        cases.push_back({"two red trays with 3 and 2 free places both fill; no waiting slot", board, 0, Outcome::Placed,
                         {0, 0}, {1, 1}, {0}, 1});
    }
    {
        // The second tray takes two cups, is full at 4 and leaves; the first gets the third cup, 1
        // + 1 = 2. The other order would put all three into the first tray and give {-1, 2}.
        BoardModel board;
        board.belts = {Belt({R, R, R})};
        board.lines = {Line(0, {Tray(R, 4, 1)}), Line(1, {Tray(R, 4, 2)})};
        cases.push_back({"the fuller front tray is offered the cups first", board, 0, Outcome::Placed, {2, -1}, {1, 0}, {}, 0});
    }
    {
        // The second line has the smaller x, so it gets both cups; going by index would give {2,
        // 0}.
        BoardModel board;
        board.belts = {Belt({R, R})};
        board.lines = {Line(5, {Tray(R, 3)}), Line(1, {Tray(R, 3)})};
        cases.push_back({"equally full front trays: the one further left first", board, 0, Outcome::Placed, {0, 2}, {1, 1}, {}, 0});
    }
    {
        // The slot holding two reds goes up to its capacity of 4 before the empty one is used,
        // although that one is further left.
        BoardModel board;
        board.belts = {Belt({R, R, R})};
        board.lines = {Line(0, {Tray(B, 3)})};
        board.slots = {Slot(0, 4), Slot(1, 4, {R, R})};
        cases.push_back({"no red tray: the fuller waiting slot takes two, the empty one the third", board, 0, Outcome::Placed,
                         {0}, {1}, {1, 4}, 0});
    }
    {
        BoardModel board;
        board.belts = {Belt({R, R})};
        board.lines = {Line(0, {Tray(B, 3)})};
        board.slots = {Slot(4, 4), Slot(2, 4)};
        cases.push_back({"equally full waiting slots: the one further left first", board, 0, Outcome::Placed, {0}, {1}, {0, 2}, 0});
    }
    {
        // The free slot takes three of five reds. Two reds and the blue remain, hence 3 on the
        // belt. Unlike a full tray, a full slot stays where it is.
        BoardModel board;
        board.belts = {Belt({R, R, R, R, R, B})};
        board.lines = {Line(0, {Tray(B, 3)})};
        board.slots = {Slot(0, 4, {G}), Slot(1, 3)};
        cases.push_back({"a slot of another colour refuses; what fits nowhere stays on the belt", board, 0, Outcome::Partial,
                         {0}, {1}, {1, 3}, 3});
    }
    {
        BoardModel board;
        board.belts = {Belt({G})};
        board.lines = {Line(0, {Tray(B, 3)})};
        board.slots = {Slot(0, 2, {R, R}), Slot(1, 2, {B})};
        cases.push_back({"full slots and other colours: nothing is placed and the level is lost", board, 0, Outcome::Failed,
                         {0}, {1}, {2, 1}, 1});
    }
    {
        // The blue tray fills and leaves. While the board settles, the two waiting reds join the
        // one already assigned, 1 + 2 = 3, so the red tray leaves as well and green comes forward.
        BoardModel board;
        board.belts = {Belt({B, B, B, G})};
        board.lines = {Line(0, {Tray(B, 3, 0)}), Line(1, {Tray(R, 3, 1), Tray(G, 4)})};
        board.slots = {Slot(0, 4, {R, R})};
        cases.push_back({"waiting cups move on into a tray of their colour", board, 0, Outcome::Placed, {-1, 0}, {0, 1},
                         {0}, 1});
    }
    {
        // One press sets off a chain: the red tray leaves, the three waiting greens fill the next
        // one, that leaves too, and the last red tray comes forward empty.
        BoardModel board;
        board.belts = {Belt({R, R, R})};
        board.lines = {Line(0, {Tray(R, 3), Tray(G, 3), Tray(R, 3)})};
        board.slots = {Slot(0, 4, {G, G, G})};
        cases.push_back({"a departure brings a tray forward that the waiting cups fill, and so on", board, 0, Outcome::Placed,
                         {0}, {1}, {0}, 0});
    }
    {
        BoardModel board;
        board.belts = {Belt({R, R}), Belt({B}, {0})};
        board.lines = {Line(0, {Tray(B, 3)})};
        board.slots = {Slot(0, 4)};
        cases.push_back({"a covered belt refuses the press", board, 1, Outcome::Refused, {0}, {1}, {0}, 1});
    }
    {
        // The first and third cups are given places, so the tray counts 2 assigned, and the stale
        // one between them remains on the belt. Assigned counts places given out, not cups that
        // have arrived.
        BoardModel board;
        board.belts = {Belt({R, R, R})};
        board.belts[0].cups[1].IsStale = true;
        board.lines = {Line(0, {Tray(R, 3)})};
        cases.push_back({"a follower left behind is stepped over; the cup behind it can never leave", board, 0,
                         Outcome::Jammed, {2}, {1}, {}, 1});
    }

    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Press works on a copy, because c.board is needed unchanged for the comparison after a
        // refusal.
        BoardModel board = c.board;
        EXPECT_EQ(board.Press(c.belt), c.outcome);
        EXPECT_EQ(Assigned(board), c.frontAssigned);
        EXPECT_EQ(TrayCounts(board), c.traysPerLine);
        EXPECT_EQ(Held(board), c.slotHeld);
        EXPECT_EQ(static_cast<int>(board.belts[static_cast<size_t>(c.belt)].cups.size()), c.cupsLeftOnBelt);
        if (c.outcome == Outcome::Refused) {
            // A refused press must leave the whole board as it was, including what the counts
            // above do not show, such as stale marks.
            EXPECT_EQ(board, c.board);
        }
    }
}

TEST(BoardModel, LeftBehindFollowersAreSteppedOverLaterButTheFrontCupIsSent) {
    BoardModel board;
    board.belts = {Belt({R, R, R, R, R, R, B})};
    board.lines = {Line(0, {Tray(R, 3), Tray(R, 3)})};
    // The only slot is full with a green cup, so reds that find no tray have nowhere to wait.
    board.slots = {Slot(0, 1, {G})};
    // Six reds are sent but the front tray has three places. The second red tray comes forward
    // only after the first has left, too late for the rest of this press.
    ASSERT_EQ(board.Press(0), Outcome::Partial);
    // Three went to the first tray; the other three stay, counted as still on their way.
    ASSERT_EQ(board.belts[0].cups.size(), 4u);
    EXPECT_TRUE(board.belts[0].cups[0].IsStale);
    EXPECT_TRUE(board.belts[0].cups[2].IsStale);
    // The blue cup was never part of the send, so it is not marked.
    EXPECT_FALSE(board.belts[0].cups[3].IsStale);
    // The front cup goes even though it was left behind; the others behind it are stepped over.
    EXPECT_EQ(board.GroupSize(0), 1);
}

TEST(BoardModel, CoverFreesWhenTheBeltAboveEmpties) {
    BoardModel board;
    // The blue belt lies under both others and is free only once both are empty.
    board.belts = {Belt({R}), Belt({G}, {0}), Belt({B}, {0, 1})};
    board.lines = {Line(0, {Tray(R, 3), Tray(G, 3), Tray(B, 3)})};
    board.slots = {Slot(0, 4)};
    EXPECT_EQ(board.Moves(), std::vector<int>{0});
    EXPECT_EQ(board.Press(0), Outcome::Placed);
    EXPECT_EQ(board.Moves(), std::vector<int>{1});
    EXPECT_EQ(board.Press(1), Outcome::Placed);
    // The slot now holds green and the front tray is red, so blue has no place to go, yet belt 2
    // is listed: Moves looks at cover and remaining cups, not at room.
    EXPECT_EQ(board.Moves(), std::vector<int>{2});
}

TEST(BoardModel, EndsOfTheLevel) {
    {
        SCOPED_TRACE("the last tray leaves: won, whatever is left on the belts");
        BoardModel board;
        board.belts = {Belt({R, R, R, G})};
        // Three reds fill the only tray. With no tray left the level is won despite the green cup,
        // and later presses are refused.
        board.lines = {Line(0, {Tray(R, 3)})};
        EXPECT_EQ(board.GetStatus(), Status::Playing);
        EXPECT_EQ(board.Press(0), Outcome::Placed);
        EXPECT_EQ(board.GetStatus(), Status::Won);
        EXPECT_EQ(board.Press(0), Outcome::Refused);
    }
    {
        SCOPED_TRACE("no front cup and no waiting group can go anywhere: lost");
        BoardModel board;
        board.belts = {Belt({G}), Belt({B, R})};
        board.lines = {Line(0, {Tray(R, 3)})};
        board.slots = {Slot(0, 1)};
        EXPECT_EQ(board.GetStatus(), Status::Playing);  // an empty waiting slot takes anything
        EXPECT_EQ(board.Press(0), Outcome::Placed);     // green takes the only place
        EXPECT_EQ(board.GetStatus(), Status::Lost);     // blue can go nowhere and the red is behind it
    }
    {
        SCOPED_TRACE("a covered belt offers no move");
        BoardModel board;
        // The red cup would fit the tray but is covered, and the green one on top fits nowhere.
        // The status is Lost before any press is made.
        board.belts = {Belt({G}), Belt({R}, {0})};
        board.lines = {Line(0, {Tray(R, 3)})};
        EXPECT_EQ(board.GetStatus(), Status::Lost);
    }
    {
        SCOPED_TRACE("belts empty but trays left: the board waits for ever");
        BoardModel board;
        board.belts = {Belt({R, R})};
        board.lines = {Line(0, {Tray(R, 3)})};
        EXPECT_EQ(board.Press(0), Outcome::Placed);
        // The tray holds 2 of 3 and no cup remains to fill it. This is reported as Stalled, apart
        // from Lost.
        EXPECT_EQ(board.GetStatus(), Status::Stalled);
    }
}

TEST(BoardModel, FromLevelTakesPlacesFromTheKindsAndCoverFromTheCaller) {
    LevelData level;
    // Capacities follow from the tray kinds, 8, 3 and 6. The flag set on the green tray leaves no
    // trace in the model, as the comparison with a plain Tray below shows.
    level.trayLines = {{{{TypeTray::Slot8, R, false}, {TypeTray::Slot3, G, true}}}, {{{TypeTray::Slot6, B, false}}}};
    ConveyorBeltData lower;
    lower.cups = {{R, false}, {G, true}};
    ConveyorBeltData upper;
    upper.cups = {{B, false}};
    level.conveyorBelts = {lower, upper};
    // The cover list has an entry for the first belt only; the second counts as uncovered. The
    // last argument gives the capacities of the waiting slots.
    const BoardModel board = BoardModel::FromLevel(level, {{1, 7}}, {4, 3});

    ASSERT_EQ(board.lines.size(), 2u);
    EXPECT_EQ(board.lines[0].trays[0], Tray(R, 8));
    EXPECT_EQ(board.lines[0].trays[1], Tray(G, 3));
    EXPECT_EQ(board.lines[1].trays[0], Tray(B, 6));
    // x rises with the line's index, so ties between trays go to the earlier line of the level.
    EXPECT_LT(board.lines[0].x, board.lines[1].x);
    ASSERT_EQ(board.belts.size(), 2u);
    EXPECT_EQ(board.belts[0].coveredBy, std::vector<int>{1});  // a belt that does not exist is dropped
    EXPECT_EQ(board.belts[1].cups.size(), 1u);
    ASSERT_EQ(board.slots.size(), 2u);
    EXPECT_EQ(board.slots[1].capacity, 3);
    // Belt 0 is under belt 1, so only belt 1 can be pressed.
    EXPECT_EQ(board.Moves(), std::vector<int>{1});
}

TEST(BoardModel, KeySeparatesBoardsThatPlayDifferently) {
    BoardModel board;
    board.belts = {Belt({R, R, G}), Belt({G, R})};
    board.lines = {Line(0, {Tray(R, 3), Tray(G, 3)})};
    board.slots = {Slot(0, 4), Slot(1, 4)};
    BoardModel a = board;
    BoardModel b = board;
    // The front tray is red, so green goes into a waiting slot and the tray stays empty.
    ASSERT_EQ(a.Press(1), Outcome::Placed);  // green parks
    ASSERT_EQ(b.Press(0), Outcome::Placed);  // two reds into the tray
    EXPECT_NE(a.Key(), b.Key());
    EXPECT_NE(a.Key(), board.Key());
    BoardModel again = board;
    ASSERT_EQ(again.Press(1), Outcome::Placed);
    // The same press on a separate copy must give the same key, so the key depends on the position
    // and not on the object that holds it.
    EXPECT_EQ(again.Key(), a.Key());
}
