#include "game/design/LevelAnalysis.h"

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>

#include "game/autoplay/Solver.h"

namespace Sortwell {

namespace {

bool IsOver(const BoardModel& board) { return board.GetStatus() != BoardModel::Status::Playing; }

int SlotCups(const BoardModel& board) {
    int count = 0;
    for (const BoardModel::Slot& slot : board.slots) count += static_cast<int>(slot.cups.size());
    return count;
}

// What random play makes of one board, over every board it can lead to.
struct Odds {
    double anyPress = 0.0;
    double placingPress = 0.0;
    // Expected partly placed presses and presses of random placing play from here on, so the
    // share over a whole game is a ratio of two expectations (as a long run of games measures it).
    double partialPresses = 0.0;
    double presses = 0.0;
    bool canWin = false;
};

class ExactPlay {
public:
    explicit ExactPlay(std::size_t boardLimit) : boardLimit(boardLimit) {}

    // False when the board limit was reached before every board was seen.
    bool Run(const BoardModel& start, Odds& out) {
        out = Evaluate(start);
        return !IsCutShort;
    }

    std::size_t Boards() const { return memo.size(); }
    std::size_t LostBoards() const { return lostBoards; }

private:
    Odds Evaluate(const BoardModel& board) {
        switch (board.GetStatus()) {
        case BoardModel::Status::Won: return {1.0, 1.0, 0.0, 0.0, true};
        case BoardModel::Status::Lost:
        case BoardModel::Status::Stalled: return {};
        case BoardModel::Status::Playing: break;
        }
        std::string key = board.Key();
        if (const auto found = memo.find(key); found != memo.end()) return found->second;
        if (IsCutShort || memo.size() >= boardLimit) {
            IsCutShort = true;
            return {};
        }
        Odds odds;
        const std::vector<int> moves = board.Moves();
        int placingMoves = 0;
        for (int belt : moves) {
            BoardModel after = board;
            const BoardModel::Outcome outcome = after.Press(belt);
            const Odds next = Evaluate(after);
            odds.anyPress += next.anyPress;
            odds.canWin = odds.canWin || next.canWin;
            if (outcome == BoardModel::Outcome::Failed) continue;
            ++placingMoves;
            odds.placingPress += next.placingPress;
            odds.partialPresses += next.partialPresses + (outcome == BoardModel::Outcome::Partial ? 1.0 : 0.0);
            odds.presses += next.presses + 1.0;
        }
        if (!moves.empty()) odds.anyPress /= static_cast<double>(moves.size());
        if (placingMoves > 0) {
            odds.placingPress /= placingMoves;
            odds.partialPresses /= placingMoves;
            odds.presses /= placingMoves;
        } else {
            odds.presses = 1.0;  // the one press that loses
        }
        if (!odds.canWin) ++lostBoards;
        memo.emplace(std::move(key), odds);
        return odds;
    }

    std::size_t boardLimit;
    bool IsCutShort = false;
    std::size_t lostBoards = 0;
    std::unordered_map<std::string, Odds> memo;
};

// One random game; true when it is won. Counts the presses, and those only partly placed.
bool PlayRandomly(BoardModel board, bool isPlacingOnly, std::mt19937& random, int& presses, int& partial) {
    while (!IsOver(board)) {
        std::vector<int> moves = board.Moves();
        if (isPlacingOnly) {
            std::erase_if(moves, [&board](int belt) {
                BoardModel after = board;
                return after.Press(belt) == BoardModel::Outcome::Failed;
            });
        }
        if (moves.empty()) return false;
        const int belt = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)];
        ++presses;
        if (board.Press(belt) == BoardModel::Outcome::Partial) ++partial;
    }
    return board.IsWon();
}

// The lost share when the boards are too many to visit: boards that random games pass through,
// each searched for a winning line with a bounded search; only a finished search counts as lost.
double SampledLostShare(const BoardModel& start, std::mt19937& random) {
    constexpr std::size_t SampledBoards = 300;
    constexpr std::size_t SearchLimit = 3000;
    std::unordered_map<std::string, BoardModel> seen;
    for (int game = 0; game < LevelAnalysis::SampleGames && seen.size() < SampledBoards; ++game) {
        BoardModel board = start;
        while (!IsOver(board) && seen.size() < SampledBoards) {
            seen.emplace(board.Key(), board);
            const std::vector<int> moves = board.Moves();
            if (moves.empty()) break;
            board.Press(moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)]);
        }
    }
    int lost = 0;
    int judged = 0;
    for (const auto& [key, board] : seen) {
        const Solver::Result result = Solver::Solve(board, SearchLimit);
        if (result.IsSolved || result.IsExhausted) ++judged;
        if (result.IsExhausted) ++lost;
    }
    return judged ? static_cast<double>(lost) / judged : 0.0;
}

} // namespace

int LevelAnalysis::SameColourRuns(const BoardModel& board) {
    int runs = 0;
    for (const BoardModel::Belt& belt : board.belts)
        for (std::size_t i = 0; i < belt.cups.size(); ++i)
            if (i == 0 || belt.cups[i].color != belt.cups[i - 1].color) ++runs;
    return runs;
}

int LevelAnalysis::PeakSlotCups(const BoardModel& start, const std::vector<int>& presses) {
    BoardModel board = start;
    int peak = 0;
    for (int belt : presses) {
        // What waits in the slots while the send is still landing: before its cups moved on.
        BoardModel landing = board;
        landing.Press(belt);
        peak = std::max(peak, SlotCups(landing));
        board = std::move(landing);
    }
    return peak;
}

LevelAnalysis::Report LevelAnalysis::Analyse(const BoardModel& start, std::uint32_t seed, std::size_t boardLimit) {
    Report report;
    report.minimumPresses = SameColourRuns(start);

    ExactPlay exact(boardLimit);
    Odds odds;
    if (exact.Run(start, odds)) {
        report.IsExact = true;
        report.winRateAnyPress = odds.anyPress;
        report.winRatePlacingPress = odds.placingPress;
        report.reachableBoards = exact.Boards();
        report.lostBoardShare =
            exact.Boards() ? static_cast<double>(exact.LostBoards()) / static_cast<double>(exact.Boards()) : 0.0;
        report.partialPressShare = odds.presses > 0.0 ? odds.partialPresses / odds.presses : 0.0;
        return report;
    }

    // Too many boards to visit them all: estimate from games, and the lost share from the boards
    // those games pass through, each tried with a bounded search.
    std::mt19937 random(seed);
    int wonAny = 0;
    int wonPlacing = 0;
    int presses = 0;
    int partial = 0;
    for (int game = 0; game < SampleGames; ++game) {
        int ignored = 0;
        int ignoredPartial = 0;
        if (PlayRandomly(start, false, random, ignored, ignoredPartial)) ++wonAny;
        if (PlayRandomly(start, true, random, presses, partial)) ++wonPlacing;
    }
    report.winRateAnyPress = static_cast<double>(wonAny) / SampleGames;
    report.winRatePlacingPress = static_cast<double>(wonPlacing) / SampleGames;
    report.partialPressShare = presses ? static_cast<double>(partial) / presses : 0.0;
    report.lostBoardShare = SampledLostShare(start, random);
    return report;
}

} // namespace Sortwell
