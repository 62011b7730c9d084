#include <gtest/gtest.h>

#include <vector>

#include "game/autoplay/BoardModel.h"
#include "game/autoplay/Solver.h"

using namespace Sortwell;

namespace {

constexpr TypeColor R = TypeColor::Red;
constexpr TypeColor G = TypeColor::Green;
constexpr TypeColor B = TypeColor::Blue;
constexpr TypeColor Y = TypeColor::Yellow;

BoardModel::Belt Belt(std::vector<TypeColor> colors, std::vector<int> coveredBy = {}) {
    BoardModel::Belt belt;
    for (TypeColor color : colors) belt.cups.push_back({color, false});
    belt.coveredBy = std::move(coveredBy);
    return belt;
}

BoardModel::Line Line(float x, std::vector<BoardModel::Tray> trays) { return {std::move(trays), x}; }

BoardModel::Slot Slot(float x, int capacity) { return {capacity, {}, x}; }

// Plays the presses on a copy; every one must place all its cups and the last must win.
void ExpectWins(const BoardModel& start, const std::vector<int>& presses) {
    BoardModel board = start;
    for (size_t i = 0; i < presses.size(); ++i) {
        ASSERT_EQ(board.GetStatus(), BoardModel::Status::Playing) << "before press " << i << "\n" << board.Describe();
        ASSERT_EQ(board.Press(presses[i]), BoardModel::Outcome::Placed) << "press " << i << " of belt " << presses[i];
    }
    EXPECT_TRUE(board.IsWon()) << board.Describe();
}

} // namespace

TEST(Solver, WinsSmallBoards) {
    struct Case {
        const char* what;
        BoardModel board;
    };
    std::vector<Case> cases;
    {
        BoardModel board;
        board.belts = {Belt({R, R, R})};
        board.lines = {Line(0, {{R, 3, 0}})};
        cases.push_back({"one press", board});
    }
    {
        // Blue first would park three cups in the only slot and leave no room for green.
        BoardModel board;
        board.belts = {Belt({B, B, B}), Belt({G, G, G}), Belt({R, R, R})};
        board.lines = {Line(0, {{R, 3, 0}, {G, 3, 0}, {B, 3, 0}})};
        board.slots = {Slot(0, 3)};
        cases.push_back({"the order matters", board});
    }
    {
        // The belt with the red cups lies under the one with the blue cups.
        BoardModel board;
        board.belts = {Belt({R, R, R, G, G, G}, {1}), Belt({B, B, B, B})};
        board.lines = {Line(0, {{R, 3, 0}, {B, 4, 0}}), Line(1, {{G, 3, 0}})};
        board.slots = {Slot(0, 4), Slot(1, 4), Slot(2, 4)};
        cases.push_back({"a covered belt frees up", board});
    }
    {
        // Greedy play sends yellow into the waiting slots at once; the win needs them kept free.
        BoardModel board;
        board.belts = {Belt({Y, Y, R, R, R, R}), Belt({G, G, G, B, B, B}), Belt({Y, Y, G, G, G, R, R})};
        board.lines = {Line(0, {{G, 3, 0}, {B, 3, 0}, {G, 3, 0}}), Line(1, {{R, 6, 0}, {Y, 4, 0}})};
        board.slots = {Slot(0, 2), Slot(1, 2)};
        cases.push_back({"waiting places are scarce", board});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Solver::Result result = Solver::Solve(c.board);
        ASSERT_TRUE(result.IsSolved) << c.board.Describe();
        ExpectWins(c.board, result.presses);
    }
}

TEST(Solver, ProvesAnUnwinnableBoardLost) {
    // Blue comes first and needs three waiting places, but there are two.
    BoardModel board;
    board.belts = {Belt({B, B, B, R, R, R})};
    board.lines = {Line(0, {{R, 3, 0}, {B, 3, 0}})};
    board.slots = {Slot(0, 2)};
    const Solver::Result result = Solver::Solve(board);
    EXPECT_FALSE(result.IsSolved);
    EXPECT_TRUE(result.IsExhausted);
    EXPECT_TRUE(result.presses.empty());
}

TEST(Solver, StopsAtTheNodeLimit) {
    // Many interchangeable belts and a colour that can never be placed: a large search.
    BoardModel board;
    for (int i = 0; i < 10; ++i) board.belts.push_back(Belt({R, G}));
    board.belts.push_back(Belt({B}));
    board.lines = {Line(0, {{R, 8, 0}, {R, 2, 0}, {G, 8, 0}, {G, 2, 0}, {Y, 3, 0}})};
    board.slots = {Slot(0, 4), Slot(1, 4), Slot(2, 4)};
    const Solver::Result result = Solver::Solve(board, 50);
    EXPECT_FALSE(result.IsSolved);
    EXPECT_FALSE(result.IsExhausted);
    EXPECT_LE(result.nodes, 50u);
}

TEST(Solver, GreedyPrefersFillingTraysAndFallsBackToAnyMove) {
    BoardModel board;
    board.belts = {Belt({G, G}), Belt({R, R, R}), Belt({B})};
    board.lines = {Line(0, {{R, 3, 0}, {G, 2, 0}})};
    board.slots = {Slot(0, 4)};
    EXPECT_EQ(Solver::Greedy(board), 1);

    BoardModel partial;
    partial.belts = {Belt({G, G, G})};
    partial.lines = {Line(0, {{R, 3, 0}})};
    partial.slots = {Slot(0, 2)};
    EXPECT_EQ(Solver::Greedy(partial), 0);  // only a partly placed send is left

    BoardModel none;
    none.belts = {Belt({})};
    EXPECT_FALSE(Solver::Greedy(none).has_value());
}
