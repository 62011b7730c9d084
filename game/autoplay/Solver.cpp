/*
 * Finds a winning series of presses by trying them on copies of the board model, so the caller's
 * board is left unchanged. Solve hands the start to a depth-first Search, which asks Candidates
 * for the presses of each board, sorted by Score, and follows the best one first. One Search
 * serves one Solve call, because its node count and its set of losing boards build up over the
 * whole run. Greedy uses the same Score but looks just one press ahead.
 */
#include "game/autoplay/Solver.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

namespace Sortwell {

namespace {

int SlotCups(const BoardModel& board) {
    int count = 0;
    for (const BoardModel::Slot& slot : board.slots) count += static_cast<int>(slot.cups.size());
    return count;
}

int FreeSlotPlaces(const BoardModel& board) {
    int count = 0;
    for (const BoardModel::Slot& slot : board.slots)
        count += slot.capacity - static_cast<int>(slot.cups.size());
    return count;
}

int UsableBelts(const BoardModel& board) {
    int count = 0;
    for (int b = 0; b < static_cast<int>(board.belts.size()); ++b)
        if (!board.belts[static_cast<size_t>(b)].cups.empty() && board.IsUsable(b)) ++count;
    return count;
}

struct Candidate {
    int belt = 0;
    int score = 0;
    BoardModel after;
};

// The presses worth trying from a board, best first. Only sends that place every cup.
std::vector<Candidate> Candidates(const BoardModel& board) {
    std::vector<Candidate> candidates;
    for (int belt : board.Moves()) {
        BoardModel after = board;
        if (after.Press(belt) != BoardModel::Outcome::Placed) continue;
        const int score = Solver::Score(board, after);
        candidates.push_back({belt, score, std::move(after)});
    }
    // A stable sort keeps belts with equal scores in belt order, so the same board is searched in
    // the same order each time.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    return candidates;
}

class Search {
public:
    explicit Search(std::size_t nodeLimit) : nodeLimit(nodeLimit) {}

    // True when `board` can be won; the winning presses are appended to `path` in reverse.
    bool Win(const BoardModel& board, std::vector<int>& path) {
        switch (board.GetStatus()) {
        case BoardModel::Status::Won: return true;
        case BoardModel::Status::Lost:
        case BoardModel::Status::Stalled: return false;
        case BoardModel::Status::Playing: break;
        }
        // Finished boards are answered above, so they cost nothing against the limit. Past the
        // limit, false means "unknown" rather than "lost", and IsCutShort is what tells the two
        // apart.
        if (nodes >= nodeLimit) {
            IsCutShort = true;
            return false;
        }
        std::string key = board.Key();
        if (losing.count(key)) return false;
        ++nodes;
        for (const Candidate& candidate : Candidates(board)) {
            if (Win(candidate.after, path)) {
                path.push_back(candidate.belt);
                return true;
            }
            // Must come before the insert below: when the limit cut a branch short, this board has
            // not been shown to lose and must not be remembered as losing.
            if (IsCutShort) return false;
        }
        losing.insert(std::move(key));
        return false;
    }

    std::size_t nodes = 0;
    bool IsCutShort = false;

private:
    std::size_t nodeLimit;
    std::unordered_set<std::string> losing;
};

} // namespace

int Solver::Score(const BoardModel& before, const BoardModel& after) {
    if (after.IsWon()) return 1000000;
    const BoardModel::Status status = after.GetStatus();
    if (status == BoardModel::Status::Lost || status == BoardModel::Status::Stalled) return -1000000;
    const int traysClosed = before.TraysLeft() - after.TraysLeft();
    const int cupsSent = before.CupsOnBelts() - after.CupsOnBelts();
    const int parked = SlotCups(after) - SlotCups(before);  // negative when waiting cups moved on
    int emptied = 0;
    for (size_t b = 0; b < before.belts.size() && b < after.belts.size(); ++b)
        if (!before.belts[b].cups.empty() && after.belts[b].cups.empty()) ++emptied;
    // A belt emptied by the press drops out of the usable count, so it is added back to leave just
    // the belts uncovered. With 2 usable before, one emptied and 3 usable after, 3 - 2 + 1 gives 2
    // freed.
    const int freed = std::max(0, UsableBelts(after) - UsableBelts(before) + emptied);
    // Sending 4 cups that close one tray and park 1 cup gives 40 + 6 * 3 - 9 = 49, before freed
    // belts. A negative `parked` raises the middle term, so drawing cups out of the slots is
    // rewarded too.
    int score = 40 * traysClosed + 6 * (cupsSent - parked) - 9 * std::max(parked, 0) + 12 * freed;
    // Keep room to park: a board with full waiting slots is one colour away from being stuck.
    if (FreeSlotPlaces(after) == 0) score -= 60;
    return score;
}

Solver::Result Solver::Solve(const BoardModel& start, std::size_t nodeLimit) {
    Search search(nodeLimit);
    std::vector<int> reversed;
    Result result;
    result.IsSolved = search.Win(start, reversed);
    result.nodes = search.nodes;
    // A start that is already lost or stalled counts as exhausted as well, with zero nodes.
    result.IsExhausted = !result.IsSolved && !search.IsCutShort;
    if (result.IsSolved) result.presses.assign(reversed.rbegin(), reversed.rend());
    return result;
}

std::optional<int> Solver::Greedy(const BoardModel& board) {
    std::optional<int> best;
    int bestScore = 0;
    std::optional<int> fallback;
    for (int belt : board.Moves()) {
        BoardModel after = board;
        const BoardModel::Outcome outcome = after.Press(belt);
        if (outcome == BoardModel::Outcome::Placed) {
            const int score = Score(board, after);
            // The strict comparison keeps the earliest belt on a tie. Testing `best` first lets
            // even a negative score be taken when it is the first.
            if (!best || score > bestScore) {
                best = belt;
                bestScore = score;
            }
        } else if (outcome == BoardModel::Outcome::Partial && !fallback) {
            fallback = belt;
        }
    }
    if (best) return best;
    if (fallback) return fallback;
    // Reached when no press was fully or partly placed; the first belt is still returned as long
    // as there is a move.
    const std::vector<int> moves = board.Moves();
    if (!moves.empty()) return moves.front();
    return std::nullopt;
}

} // namespace Sortwell
