#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/level/LevelData.h"
#include "game/level/LevelTypes.h"

namespace Sortwell {

class SortwellGameManager;

// An abstract copy of a board between presses: what each belt carries, which belts lie over
// which, what each tray line still needs and what waits in the waiting slots. Press applies one
// press of a belt's arrow the way the live board plays it out when nothing else is moving, up to
// the moment everything has landed, every full tray has left and the waiting cups have moved on.
// Cheap to copy, so a search can try presses on copies.
class BoardModel {
public:
    struct Cup {
        TypeColor color = TypeColor::Red;
        // Left behind by a send that was only partly placed: such a follower is still counted as
        // on its way, so later sends step over it instead of taking it along.
        bool IsStale = false;

        bool operator==(const Cup&) const = default;
    };
    struct Belt {
        std::vector<Cup> cups;       // front first
        std::vector<int> coveredBy;  // belts lying over this one; it is usable once all of them are empty
        bool IsBlocked = false;      // covered by something that is not one of the board's belts

        bool operator==(const Belt&) const = default;
    };
    struct Tray {
        TypeColor color = TypeColor::Red;
        int capacity = 0;
        int assigned = 0;  // cups given to the tray, landed or not

        bool operator==(const Tray&) const = default;
    };
    struct Line {
        std::vector<Tray> trays;  // front first; only the front takes cups
        float x = 0.0f;           // world x: breaks ties between equally full front trays

        bool operator==(const Line&) const = default;
    };
    struct Slot {
        int capacity = 0;
        std::vector<TypeColor> cups;  // in the order they came; they leave from the front
        float x = 0.0f;

        bool operator==(const Slot&) const = default;
    };

    enum class Outcome {
        Refused,  // the belt is empty or covered: nothing happens
        Placed,   // every cup of the send found a place
        Partial,  // some cups stayed on the belt; the live board sends them again two seconds later
        Failed,   // nothing could be placed: the level is lost
        Jammed,   // a sent cup waits behind a cup that never leaves: the board never settles again
    };
    enum class Status { Playing, Won, Lost, Stalled };

    std::vector<Belt> belts;
    std::vector<Line> lines;  // in the order the board keeps them
    std::vector<Slot> slots;  // in the order the board keeps them

    // The board as a level starts. coveredBy[b] lists the belts over belt b (missing entries:
    // none); one waiting slot per capacity, left to right.
    static BoardModel FromLevel(const LevelData& level, const std::vector<std::vector<int>>& coveredBy,
                                const std::vector<int>& slotCapacities);
    // The live board as it stands. Meant for a board at rest: cups in flight count as landed.
    static BoardModel FromBoard(const SortwellGameManager& manager);

    bool IsUsable(int belt) const;
    // Belts whose arrow would send something, in belt order.
    std::vector<int> Moves() const;
    // The send that a press of this belt would make: the front cup's colour and how many cups.
    int GroupSize(int belt) const;

    Outcome Press(int belt);

    Status GetStatus() const;
    bool IsWon() const { return GetStatus() == Status::Won; }
    int CupsOnBelts() const;
    int TraysLeft() const;

    // A compact key of everything that can change during play, for remembering visited boards.
    std::string Key() const;
    // One line per piece, for messages.
    std::string Describe() const;

    bool operator==(const BoardModel&) const = default;

private:
    // Hands the waiting cups to front trays and lets full trays leave, until nothing changes.
    void Settle();
    // What a front tray line takes of `count` cups of `color`: lines fullest first, then left to right.
    int PlaceInTrays(TypeColor color, int count);
    void RemoveFullTrays();

    bool _isWon = false;
    bool IsLost = false;
    bool IsJammed = false;
};

} // namespace Sortwell
