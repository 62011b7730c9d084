#include <gtest/gtest.h>

#include <vector>

#include "game/autoplay/BoardModel.h"
#include "game/design/LevelAnalysis.h"

using namespace Sortwell;

namespace {

constexpr TypeColor R = TypeColor::Red;
constexpr TypeColor G = TypeColor::Green;
constexpr TypeColor B = TypeColor::Blue;

BoardModel::Belt Belt(std::vector<TypeColor> colors, std::vector<int> coveredBy = {}) {
    BoardModel::Belt belt;
    for (TypeColor color : colors) belt.cups.push_back({color, false});
    belt.coveredBy = std::move(coveredBy);
    return belt;
}

BoardModel::Line Line(float x, std::vector<BoardModel::Tray> trays) { return {std::move(trays), x}; }

BoardModel::Slot Slot(float x, int capacity) { return {capacity, {}, x}; }

} // namespace

// Small boards whose odds can be worked out by hand.
TEST(LevelAnalysis, RandomPlayOddsAreExactOnSmallBoards) {
    struct Case {
        const char* what;
        BoardModel board;
        double anyPress;
        double placingPress;
        double lostShare;
    };
    std::vector<Case> cases;
    {
        BoardModel board;
        board.belts = {Belt({R, R, R})};
        board.lines = {Line(0, {{R, 3, 0}})};
        cases.push_back({"one press wins", board, 1.0, 1.0, 0.0});
    }
    {
        // Blue first has nowhere to go; a player who only presses what places cannot go wrong.
        BoardModel board;
        board.belts = {Belt({R}), Belt({B})};
        board.lines = {Line(0, {{R, 1, 0}, {B, 1, 0}})};
        cases.push_back({"a press with nowhere to go", board, 0.5, 1.0, 0.0});
    }
    {
        // Parking green first leaves blue nowhere to go; parking blue first wins.
        BoardModel board;
        board.belts = {Belt({G}), Belt({B, R})};
        board.lines = {Line(0, {{R, 1, 0}, {G, 1, 0}, {B, 1, 0}})};
        board.slots = {Slot(0, 2)};
        cases.push_back({"a planning mistake", board, 0.25, 0.5, 0.0});
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LevelAnalysis::Report report = LevelAnalysis::Analyse(c.board);
        ASSERT_TRUE(report.IsExact);
        EXPECT_DOUBLE_EQ(report.winRateAnyPress, c.anyPress);
        EXPECT_DOUBLE_EQ(report.winRatePlacingPress, c.placingPress);
        EXPECT_DOUBLE_EQ(report.lostBoardShare, c.lostShare);
        EXPECT_DOUBLE_EQ(report.partialPressShare, 0.0);
    }
}

// A board that cannot be won from the start is one lost board of one; and once the boards are
// too many to visit, the figures come from games instead and say so.
TEST(LevelAnalysis, CountsLostBoardsAndFallsBackToSampledGames) {
    BoardModel hopeless;
    hopeless.belts = {Belt({G, G, R})};
    hopeless.lines = {Line(0, {{R, 1, 0}, {G, 2, 0}})};
    hopeless.slots = {Slot(0, 1)};
    const LevelAnalysis::Report lost = LevelAnalysis::Analyse(hopeless);
    ASSERT_TRUE(lost.IsExact);
    EXPECT_EQ(lost.reachableBoards, 1u);
    EXPECT_DOUBLE_EQ(lost.lostBoardShare, 1.0);
    EXPECT_DOUBLE_EQ(lost.winRatePlacingPress, 0.0);

    BoardModel board;
    board.belts = {Belt({R, G, R, G}), Belt({G, R, G, R})};
    board.lines = {Line(0, {{R, 4, 0}}), Line(1, {{G, 4, 0}})};
    board.slots = {Slot(0, 4)};
    const LevelAnalysis::Report exact = LevelAnalysis::Analyse(board);
    const LevelAnalysis::Report sampled = LevelAnalysis::Analyse(board, 7, /*boardLimit=*/2);
    ASSERT_TRUE(exact.IsExact);
    ASSERT_FALSE(sampled.IsExact);
    EXPECT_DOUBLE_EQ(exact.winRatePlacingPress, 1.0);
    EXPECT_DOUBLE_EQ(sampled.winRatePlacingPress, 1.0);
    EXPECT_EQ(sampled.minimumPresses, 8);
}

TEST(LevelAnalysis, PeakSlotUseCountsCupsWaitingBeforeTheyMoveOn) {
    // Green parks two cups; red then fills its tray, and the greens move on into theirs.
    BoardModel board;
    board.belts = {Belt({G, G, R, R})};
    board.lines = {Line(0, {{R, 2, 0}, {G, 2, 0}})};
    board.slots = {Slot(0, 4)};
    EXPECT_EQ(LevelAnalysis::PeakSlotCups(board, {0, 0}), 2);
    EXPECT_EQ(LevelAnalysis::SameColourRuns(board), 2);
}
