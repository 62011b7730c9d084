/*
 * Models the puzzle as plain counts and colours, so that presses can be tried without touching the
 * scene. FromLevel builds a board from level data and FromBoard reads the live one. Press is the
 * move: it takes a group from a belt, places it in the front trays and then in the slots, and
 * finishes with Settle, which clears full trays and moves waiting cups on until nothing changes.
 * Belts refer to each other by index, so an emptied belt keeps its place in the list. Press also
 * leads to the end flags that GetStatus reads first.
 */
#include "game/autoplay/BoardModel.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/core/GameObject.h"
#include "game/board/CheckTrigger.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/Cup.h"
#include "game/board/RoutingOrder.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/board/WaitingSlot.h"

namespace Sortwell {

namespace {

// The game's own routing order over the model's pieces.
template <class Piece, class CountOf>
std::vector<size_t> FullestFirst(const std::vector<Piece>& pieces, CountOf countOf) {
    // Keys are built in the order of the pieces, so the indexes that come back can be used on
    // pieces directly.
    std::vector<RoutingKey> keys;
    keys.reserve(pieces.size());
    for (const Piece& piece : pieces) keys.push_back({countOf(piece), piece.x});
    return RoutingOrder(keys);
}

int FrontCount(const BoardModel::Line& line) { return line.trays.empty() ? 0 : line.trays.front().assigned; }

int HeldCount(const BoardModel::Slot& slot) { return static_cast<int>(slot.cups.size()); }

// An empty slot takes any colour; after that its first cup fixes the colour. A slot of 4 holding 3
// reds takes another red but no blue, and once it holds 4 it takes nothing.
bool SlotAccepts(const BoardModel::Slot& slot, TypeColor color) {
    if (slot.cups.empty()) return true;
    return slot.cups.front() == color && HeldCount(slot) + 1 <= slot.capacity;
}

bool AnyLineAccepts(const std::vector<BoardModel::Line>& lines, TypeColor color) {
    return std::any_of(lines.begin(), lines.end(), [color](const BoardModel::Line& line) {
        return !line.trays.empty() && line.trays.front().color == color &&
               line.trays.front().assigned <= line.trays.front().capacity;
    });
}

char ColorLetter(TypeColor color) {
    static constexpr char letters[] = "RGBPVOYn";
    const int index = static_cast<int>(color);
    return index >= 0 && index < ColorCount ? letters[index] : '?';
}

} // namespace

// --- building ---

BoardModel BoardModel::FromLevel(const LevelData& level, const std::vector<std::vector<int>>& coveredBy,
                                 const std::vector<int>& slotCapacities) {
    BoardModel model;
    for (size_t i = 0; i < level.trayLines.size(); ++i) {
        Line line;
        line.x = static_cast<float>(i);
        for (const TrayData& record : level.trayLines[i].trays)
            line.trays.push_back({record.color, TrayPlaces(record.trayType), 0});
        model.lines.push_back(std::move(line));
    }
    const int beltCount = static_cast<int>(level.conveyorBelts.size());
    for (size_t b = 0; b < level.conveyorBelts.size(); ++b) {
        Belt belt;
        for (const CupData& cup : level.conveyorBelts[b].cups) belt.cups.push_back({cup.color, false});
        // A belt beyond the end of coveredBy gets no covers, and indexes outside the belt list are
        // dropped because IsUsable looks them up without a check.
        if (b < coveredBy.size())
            for (int over : coveredBy[b])
                if (over >= 0 && over < beltCount) belt.coveredBy.push_back(over);
        model.belts.push_back(std::move(belt));
    }
    for (size_t s = 0; s < slotCapacities.size(); ++s)
        model.slots.push_back({slotCapacities[s], {}, static_cast<float>(s)});
    return model;
}

BoardModel BoardModel::FromBoard(const SortwellGameManager& manager) {
    BoardModel model;
    for (const auto& lineRef : manager.traysCtrs) {
        const TraysCtr* traysCtr = lineRef.Get();
        if (!traysCtr) continue;
        Line line;
        line.x = traysCtr->GetGameObject().Position().x;
        for (const auto& trayRef : traysCtr->trays) {
            const Sortwell::Tray* tray = trayRef.Get();
            if (!tray) continue;
            line.trays.push_back({tray->trayColor, static_cast<int>(tray->slotPositions.size()),
                                  static_cast<int>(tray->cups.size())});
        }
        model.lines.push_back(std::move(line));
    }

    // Each live belt becomes exactly one entry in model.belts, in this order, so a position found
    // by indexOf is valid as a cover index.
    std::vector<const ConveyorBelt*> liveBelts;
    for (const auto& beltRef : manager.conveyorBelts)
        if (const ConveyorBelt* belt = beltRef.Get()) liveBelts.push_back(belt);
    const auto indexOf = [&liveBelts](const Engine::GameObject& object) {
        const ConveyorBelt* owner = object.GetComponentInParent<ConveyorBelt>();
        for (size_t i = 0; i < liveBelts.size(); ++i)
            if (liveBelts[i] == owner) return static_cast<int>(i);
        return -1;
    };
    for (const ConveyorBelt* live : liveBelts) {
        Belt belt;
        for (const auto& cupRef : live->cupsOnBelt) {
            const Sortwell::Cup* cup = cupRef.Get();
            if (!cup) continue;
            // A cup still on the belt but already in the manager's animation list counts as stale,
            // so sends step over it unless it is at the front.
            const bool isStale = std::find(manager.listCupAnim.begin(), manager.listCupAnim.end(), cupRef) !=
                                 manager.listCupAnim.end();
            belt.cups.push_back({cup->cupColor, isStale});
        }
        // What lies over an emptied belt no longer matters, and a vanished belt's watch is frozen.
        if (belt.cups.empty()) {
            // The empty entry is still added; leaving it out would shift the indexes of the belts
            // after it.
            model.belts.push_back(std::move(belt));
            continue;
        }
        bool seesCover = false;
        for (const CheckTrigger* trigger :
             live->GetGameObject().GetComponentsInChildren<CheckTrigger>(/*includeInactive=*/true)) {
            if (trigger->conveyorBelt.Get() != live) continue;
            for (const auto& objectRef : trigger->collidingBelts) {
                const Engine::GameObject* object = objectRef.Get();
                if (!object || !object->IsActiveInHierarchy()) continue;
                seesCover = true;
                const int over = indexOf(*object);
                if (over < 0) {
                    // The cover belongs to no live belt, so no press in the model could lift it.
                    belt.IsBlocked = true;
                } else if (std::find(belt.coveredBy.begin(), belt.coveredBy.end(), over) == belt.coveredBy.end()) {
                    belt.coveredBy.push_back(over);
                }
            }
        }
        // Switched off with nothing to show for it: nothing we know of will free it.
        if (!live->IsActiveStart && !seesCover) belt.IsBlocked = true;
        model.belts.push_back(std::move(belt));
    }

    for (const auto& slotRef : manager.waitingSlotList) {
        const WaitingSlot* waiting = slotRef.Get();
        if (!waiting) continue;
        Slot slot;
        slot.capacity = static_cast<int>(waiting->slotPositions.size());
        slot.x = waiting->GetGameObject().Position().x;
        for (const auto& cupRef : waiting->cups)
            if (const Sortwell::Cup* cup = cupRef.Get()) slot.cups.push_back(cup->cupColor);
        model.slots.push_back(std::move(slot));
    }
    return model;
}

// --- queries ---

bool BoardModel::IsUsable(int belt) const {
    if (belt < 0 || belt >= static_cast<int>(belts.size())) return false;
    const Belt& candidate = belts[static_cast<size_t>(belt)];
    if (candidate.IsBlocked) return false;
    // A cover without cups no longer counts. A belt with no covers passes, and so can an empty
    // belt, which is why Moves checks for cups itself.
    return std::all_of(candidate.coveredBy.begin(), candidate.coveredBy.end(),
                       [this](int over) { return belts[static_cast<size_t>(over)].cups.empty(); });
}

std::vector<int> BoardModel::Moves() const {
    std::vector<int> moves;
    for (int b = 0; b < static_cast<int>(belts.size()); ++b)
        if (!belts[static_cast<size_t>(b)].cups.empty() && IsUsable(b)) moves.push_back(b);
    return moves;
}

int BoardModel::GroupSize(int belt) const {
    if (belt < 0 || belt >= static_cast<int>(belts.size())) return 0;
    const std::vector<Cup>& cups = belts[static_cast<size_t>(belt)].cups;
    if (cups.empty()) return 0;
    // The front cup counts even if stale; behind it stale cups are stepped over and the first
    // other colour ends the group. With a star for stale, A A* A B A gives 2.
    int size = 1;
    for (size_t i = 1; i < cups.size() && cups[i].color == cups.front().color; ++i)
        if (!cups[i].IsStale) ++size;
    return size;
}

int BoardModel::CupsOnBelts() const {
    int count = 0;
    for (const Belt& belt : belts) count += static_cast<int>(belt.cups.size());
    return count;
}

int BoardModel::TraysLeft() const {
    int count = 0;
    for (const Line& line : lines) count += static_cast<int>(line.trays.size());
    return count;
}

BoardModel::Status BoardModel::GetStatus() const {
    // The flags must be read first: a won board can have empty belts, which the cup count below
    // would report as stalled.
    if (_isWon) return Status::Won;
    if (IsLost) return Status::Lost;
    if (IsJammed) return Status::Stalled;
    if (CupsOnBelts() == 0) return Status::Stalled;  // trays remain and nothing will ever fill them

    // The watcher's test: some free belt's front cup, or some waiting group, can go somewhere.
    for (size_t b = 0; b < belts.size(); ++b) {
        if (belts[b].cups.empty() || !IsUsable(static_cast<int>(b))) continue;
        const TypeColor color = belts[b].cups.front().color;
        if (AnyLineAccepts(lines, color)) return Status::Playing;
        if (std::any_of(slots.begin(), slots.end(), [color](const Slot& slot) { return SlotAccepts(slot, color); }))
            return Status::Playing;
    }
    for (const Slot& slot : slots)
        if (!slot.cups.empty() && HeldCount(slot) < slot.capacity && AnyLineAccepts(lines, slot.cups.front()))
            return Status::Playing;
    return Status::Lost;
}

// --- play ---

int BoardModel::PlaceInTrays(TypeColor color, int count) {
    int placed = 0;
    // The order is fixed before any cup is placed. With 5 cups and a first matching tray at 4 of
    // 6, that tray takes min(2, 5) = 2 and 3 are left for the lines after it.
    for (size_t index : FullestFirst(lines, FrontCount)) {
        Line& line = lines[index];
        if (line.trays.empty() || placed == count) continue;
        Tray& front = line.trays.front();
        if (front.color != color) continue;
        const int take = std::min(front.capacity - front.assigned, count - placed);
        if (take <= 0) continue;
        front.assigned += take;
        placed += take;
    }
    return placed;
}

void BoardModel::RemoveFullTrays() {
    bool hasLeft = false;
    for (Line& line : lines) {
        if (line.trays.empty()) continue;
        // At most one tray leaves each line per call; the tray that moves up is looked at in
        // Settle's next round.
        const Tray& front = line.trays.front();
        if (front.assigned < front.capacity) continue;
        line.trays.erase(line.trays.begin());
        hasLeft = true;
    }
    // A win needs a tray to have left in this call, so a board that starts without trays does not
    // turn into a win.
    if (hasLeft && TraysLeft() == 0) _isWon = true;
}

void BoardModel::Settle() {
    // One change can open the way for another: a waiting group may fill a tray, and its removal in
    // the next round brings up a tray for another slot. The loop ends because each further round
    // has used up a tray or a waiting cup.
    for (;;) {
        const int traysBefore = TraysLeft();
        RemoveFullTrays();
        bool hasMoved = false;
        for (Slot& slot : slots) {
            if (slot.cups.empty()) continue;
            const int taken = PlaceInTrays(slot.cups.front(), HeldCount(slot));
            if (taken == 0) continue;
            slot.cups.erase(slot.cups.begin(), slot.cups.begin() + taken);
            hasMoved = true;
        }
        if (!hasMoved && TraysLeft() == traysBefore) return;
    }
}

BoardModel::Outcome BoardModel::Press(int belt) {
    if (belt < 0 || belt >= static_cast<int>(belts.size())) return Outcome::Refused;
    std::vector<Cup>& cups = belts[static_cast<size_t>(belt)].cups;
    if (cups.empty() || !IsUsable(belt) || _isWon || IsLost) return Outcome::Refused;

    const TypeColor color = cups.front().color;
    // The send: the front cup and the same-coloured cups queued right behind it, stepping over
    // followers that an earlier send left behind.
    std::vector<size_t> group{0};
    for (size_t i = 1; i < cups.size() && cups[i].color == color; ++i)
        if (!cups[i].IsStale) group.push_back(i);
    const int count = static_cast<int>(group.size());

    // Trays come first and slots take the rest. Full trays stay until Settle, so of 5 cups for a
    // single matching tray at 4 of 6, 2 go in and 3 look for a slot, even if the next tray in that
    // line has their colour; Settle can then move them over.
    int placed = PlaceInTrays(color, count);
    for (size_t index : FullestFirst(slots, HeldCount)) {
        if (placed == count) break;
        Slot& slot = slots[index];
        if (!SlotAccepts(slot, color)) continue;
        const int take = std::min(slot.capacity - HeldCount(slot), count - placed);
        slot.cups.insert(slot.cups.end(), static_cast<size_t>(take), color);
        placed += take;
    }

    if (placed == 0) {
        IsLost = true;
        return Outcome::Failed;
    }

    // Placed cups leave from the front of the belt, in send order; one queued behind a cup that
    // stays can never reach the front.
    const size_t lastPlaced = group[static_cast<size_t>(placed - 1)];
    // The placed cups must have been the first ones on the belt. A group at 0 and 2 with a stale
    // cup at 1 has lastPlaced 2 when both go, and 3 is not 2, so it jams; if just the first goes,
    // 1 equals 1 and it does not.
    const bool jams = lastPlaced + 1 != static_cast<size_t>(placed);
    // Marking comes before erasing, since erasing shifts the positions that group holds; erasing
    // from the back then keeps its smaller indexes valid.
    for (int k = placed; k < count; ++k) cups[group[static_cast<size_t>(k)]].IsStale = true;
    for (int k = placed - 1; k >= 0; --k) cups.erase(cups.begin() + static_cast<std::ptrdiff_t>(group[static_cast<size_t>(k)]));

    // An emptied belt vanishes and stops covering anything.
    if (cups.empty()) {
        for (Belt& other : belts) std::erase(other.coveredBy, belt);
        // FromBoard also leaves an emptied belt without covers or block, so a played board and a
        // fresh reading describe it alike.
        belts[static_cast<size_t>(belt)].coveredBy.clear();
        belts[static_cast<size_t>(belt)].IsBlocked = false;
    }

    Settle();
    if (jams) {
        IsJammed = true;
        return Outcome::Jammed;
    }
    return placed == count ? Outcome::Placed : Outcome::Partial;
}

// --- keys and messages ---

std::string BoardModel::Key() const {
    // Keys are meant for boards played from the same start: they leave out the belt and tray
    // colours, the covers and the capacities, which follow from that start and the counts. The end
    // flags are not included either.
    std::string key;
    key.reserve(belts.size() + lines.size() * 2 + slots.size() * 2 + 8);
    for (const Belt& belt : belts) {
        // A stale cup at position 2 adds the byte 0x82; the top bit tells it from a count, as long
        // as counts stay below 128.
        key.push_back(static_cast<char>(belt.cups.size()));
        // Cups only ever leave from the front, so a count says which are left, unless some were
        // left behind by a partial send.
        for (size_t i = 0; i < belt.cups.size(); ++i)
            if (belt.cups[i].IsStale) key.push_back(static_cast<char>(0x80 | i));
    }
    key.push_back('|');
    for (const Line& line : lines) {
        key.push_back(static_cast<char>(line.trays.size()));
        key.push_back(static_cast<char>(FrontCount(line)));
    }
    key.push_back('|');
    for (const Slot& slot : slots) {
        // An empty slot adds a lone zero. A filled one needs its letter, because its colour
        // depends on which presses were played.
        key.push_back(static_cast<char>(slot.cups.size()));
        if (!slot.cups.empty()) key.push_back(ColorLetter(slot.cups.front()));
    }
    return key;
}

std::string BoardModel::Describe() const {
    // Plain appends rather than a string stream: this runs in the browser build too, where the
    // streams' code would weigh more than the rest of the board model.
    std::string text;
    for (size_t b = 0; b < belts.size(); ++b) {
        // A covered belt with a stale second cup reads like "belt 0 (covered): RR* under 1".
        text += "belt " + std::to_string(b) + (IsUsable(static_cast<int>(b)) ? "" : " (covered)") + ": ";
        for (const Cup& cup : belts[b].cups) {
            text += ColorLetter(cup.color);
            if (cup.IsStale) text += '*';
        }
        if (!belts[b].coveredBy.empty()) {
            text += " under";
            for (int over : belts[b].coveredBy) text += ' ' + std::to_string(over);
        }
        text += '\n';
    }
    for (size_t l = 0; l < lines.size(); ++l) {
        text += "line " + std::to_string(l) + ':';
        for (const Tray& tray : lines[l].trays) {
            text += ' ';
            text += ColorLetter(tray.color);
            text += std::to_string(tray.assigned) + '/' + std::to_string(tray.capacity);
        }
        text += '\n';
    }
    for (size_t s = 0; s < slots.size(); ++s) {
        text += "slot " + std::to_string(s) + ": ";
        for (TypeColor color : slots[s].cups) text += ColorLetter(color);
        text += " (" + std::to_string(slots[s].capacity) + " places)\n";
    }
    return text;
}

} // namespace Sortwell
