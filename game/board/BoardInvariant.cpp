/*
 * Checks the live board against the level it was built from and returns a message for the first
 * broken rule, or an empty string when all hold. A Census first notes each list in which a cup
 * appears: belt rows, trays, slots and slot promises. Each cup's places are then compared with its
 * state flags, and finally the colour totals are compared with the level. The order matters, since
 * the later checks rely on the census being complete. Nothing on the board is changed.
 */
#include "game/board/BoardInvariant.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/Cup.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/Tray.h"
#include "game/board/TraysCtr.h"
#include "game/board/WaitingSlot.h"

namespace Sortwell {

namespace {

// Where a cup was found: a belt's row, or one of the places that count a cup as theirs.
struct Place {
    // Belt is the odd one out: a cup on its way is listed by its belt and by one of the other
    // three at the same time. Promised means a slot has reserved room for a cup that it does not
    // hold yet.
    enum class Kind { Belt, Tray, Slot, Promised } kind;
    std::string name;
};

std::string Describe(const Cup& cup) {
    return std::string(ToString(cup.cupColor)) + " cup '" + cup.GetGameObject().name + "' (state " +
           std::to_string(static_cast<int>(cup.CurrentState)) + (cup.IsAnim ? ", on its way" : "") +
           (cup.IsMove ? ", moving" : "") + ")";
}

std::string Join(const std::vector<Place>& places) {
    std::string text;
    for (size_t i = 0; i < places.size(); ++i) text += (i ? " and " : "") + places[i].name;
    return text;
}

class Census {
public:
    // Records every entry of one list; the first broken rule met along the way is kept.
    void Take(const CupList& list, Place::Kind kind, const std::string& name, size_t capacity) {
        // After a failure nothing more is recorded, so `places` may be incomplete. The caller has
        // to look at `error` before reading it.
        if (!error.empty()) return;
        if (list.size() > capacity) {
            Fail(name + " holds " + std::to_string(list.size()) + " cups but has " + std::to_string(capacity) + " places");
            return;
        }
        // Catches repeats within this one list. A cup found in two different lists is recorded
        // twice and judged later, because a belt and a destination may share it.
        std::set<const Cup*> seen;
        for (const auto& entry : list) {
            const Cup* cup = entry.Get();
            if (!cup) {
                Fail(name + " lists a cup that no longer exists");
                return;
            }
            if (!seen.insert(cup).second) {
                Fail(Describe(*cup) + " is listed twice by " + name);
                return;
            }
            places[cup].push_back({kind, name});
        }
    }

    void Fail(std::string message) {
        if (error.empty()) error = std::move(message);
    }

    // Ordered by address, so when several cups break a rule, which of them is reported can differ
    // between runs.
    std::map<const Cup*, std::vector<Place>> places;
    std::string error;
};

// No two cups of one holder stand on the same marker; cups that have arrived stand on a marker.
std::string CheckMarkers(const CupList& cups, const std::vector<Engine::Ref<Engine::GameObject>>& markers,
                         const std::string& name, bool isByIndex) {
    std::set<const Engine::GameObject*> taken;
    for (size_t k = 0; k < cups.size(); ++k) {
        const Cup* cup = cups[k].Get();
        if (!cup) continue;
        const Engine::GameObject* parent = cup->GetGameObject().Parent();
        // Places are compared by parent object, not by position. With `isByIndex`, cup k has to
        // hang under marker k, even if it is still listed by a belt; otherwise it is enough that
        // no two cups share a parent.
        if (isByIndex && k < markers.size() && markers[k].Get() && parent != markers[k].Get())
            return Describe(*cup) + " is place " + std::to_string(k) + " of " + name + " but stands elsewhere";
        if (!taken.insert(parent).second) return Describe(*cup) + " shares its place in " + name + " with another cup";
    }
    return {};
}

} // namespace

std::string BoardInvariant(const SortwellGameManager& manager, const LevelData& level) {
    // With neither belts nor tray lines the board passes at once, whatever the level asks for.
    if (manager.conveyorBelts.empty() && manager.traysCtrs.empty()) return {};
    Census census;
    // Which places cups stand on is only asked once every cup is known to be counted once.
    std::string markerError;

    for (size_t b = 0; b < manager.conveyorBelts.size(); ++b) {
        const ConveyorBelt* belt = manager.conveyorBelts[b].Get();
        if (!belt) return "belt " + std::to_string(b) + " no longer exists";
        census.Take(belt->cupsOnBelt, Place::Kind::Belt, "belt " + std::to_string(b), belt->positions.size());
    }

    for (size_t l = 0; l < manager.traysCtrs.size(); ++l) {
        const TraysCtr* line = manager.traysCtrs[l].Get();
        if (!line) return "tray line " + std::to_string(l) + " no longer exists";
        // Trays that closed have left the line's list but stay under it, with their cups.
        const std::vector<Tray*> trays = line->GetGameObject().GetComponentsInChildren<Tray>(true);
        for (size_t t = 0; t < trays.size(); ++t) {
            const Tray& tray = *trays[t];
            // The number is the tray's position among all trays under the line, closed ones
            // included, so it can differ from its index in the line's own list.
            const std::string name = "tray " + std::to_string(t) + " of line " + std::to_string(l);
            census.Take(tray.cups, Place::Kind::Tray, name, tray.slotPositions.size());
            if (markerError.empty()) markerError = CheckMarkers(tray.cups, tray.slotPositions, name, true);
        }
    }

    for (size_t s = 0; s < manager.waitingSlotList.size(); ++s) {
        const WaitingSlot* slot = manager.waitingSlotList[s].Get();
        if (!slot) continue;
        const std::string name = "waiting slot " + std::to_string(s);
        const size_t capacity = slot->slotPositions.size();
        // Held and promised cups need room together, which the two Take calls below cannot see:
        // with 5 places, 3 held and 3 promised each fit alone but add up to 6.
        if (slot->cups.size() + slot->promisedCups.size() > capacity)
            census.Fail(name + " holds " + std::to_string(slot->cups.size()) + " cups and is promised " +
                        std::to_string(slot->promisedCups.size()) + " more, but has " + std::to_string(capacity) +
                        " places");
        census.Take(slot->cups, Place::Kind::Slot, name, capacity);
        census.Take(slot->promisedCups, Place::Kind::Promised, name + " (promised)", capacity);
        if (markerError.empty()) markerError = CheckMarkers(slot->cups, slot->slotPositions, name, false);
        // One colour per slot, the promised cups included.
        const Cup* first = nullptr;
        // The held cups come first, so they set the slot's colour; in an empty slot the first
        // promised cup does.
        for (const CupList* list : {&slot->cups, &slot->promisedCups})
            for (const auto& entry : *list) {
                const Cup* cup = entry.Get();
                if (!cup) continue;
                if (!first) first = cup;
                if (cup->cupColor != first->cupColor)
                    census.Fail(name + " mixes colours: " + Describe(*first) + " and " + Describe(*cup));
            }
    }
    // Has to stand before the loop over `places`, which is complete just when no census rule
    // failed.
    if (!census.error.empty()) return census.error;

    std::array<int, ColorCount + 1> found{};
    for (const auto& [cup, where] : census.places) {
        // A valid cup has one of three shapes: a belt alone and not IsAnim, a belt plus one
        // destination and IsAnim, or one destination alone with a matching state.
        std::vector<Place> belts, destinations;
        for (const Place& place : where) (place.kind == Place::Kind::Belt ? belts : destinations).push_back(place);
        const std::string who = Describe(*cup);
        if (belts.size() > 1) return who + " is on two belts: " + Join(belts);
        if (destinations.size() > 1) return who + " is counted twice: by " + Join(destinations);
        const bool isOnBelt = !belts.empty();
        if (isOnBelt) {
            if (cup->CurrentState == CupState::Tray || cup->CurrentState == CupState::Slot)
                return who + " has left for a tray or slot but is still in the row of " + belts[0].name;
            if (!destinations.empty() && !cup->IsAnim)
                return who + " is counted by " + destinations[0].name + " but still waits on " + belts[0].name +
                       " as an ordinary cup";
            if (destinations.empty() && cup->IsAnim)
                return who + " on " + belts[0].name + " is marked as on its way, but no tray or slot counts it";
        } else {
            if (destinations.empty()) return who + " is nowhere";  // cannot happen: it was found somewhere
            const Place& destination = destinations[0];
            // A promise is good just while the cup is still in a belt's row; once it leaves, the
            // slot should list it among its held cups.
            if (destination.kind == Place::Kind::Promised)
                return who + " is promised to " + destination.name + " but has already left its belt";
            if (destination.kind == Place::Kind::Slot && cup->CurrentState != CupState::Slot)
                return who + " is held by " + destination.name + " but is not in the slot state";
            // The slot state is accepted here too, since a cup handed on from a waiting slot can
            // be counted by its tray while still in that state.
            if (destination.kind == Place::Kind::Tray && cup->CurrentState != CupState::Tray &&
                cup->CurrentState != CupState::Slot)
                return who + " is held by " + destination.name + " but has neither left a belt nor a slot";
        }
        const int colour = static_cast<int>(cup->cupColor);
        // The map has one entry per cup, so a cup listed by both a belt and a tray adds one, not
        // two. Colours outside the known range go to the extra last bucket instead of indexing
        // past the array.
        found[static_cast<size_t>(colour >= 0 && colour < ColorCount ? colour : ColorCount)] += 1;
    }

    // Held back until now so that a miscounted cup, the more basic fault, is reported ahead of a
    // misplaced one.
    if (!markerError.empty()) return markerError;

    std::array<int, ColorCount + 1> expected{};
    for (const ConveyorBeltData& belt : level.conveyorBelts)
        for (const CupData& cup : belt.cups) {
            const int colour = static_cast<int>(cup.color);
            expected[static_cast<size_t>(colour >= 0 && colour < ColorCount ? colour : ColorCount)] += 1;
        }
    // Runs through ColorCount itself to include the unknown bucket. This is where a cup that
    // dropped out of every list shows up: 12 in the level against 11 found.
    for (int c = 0; c <= ColorCount; ++c) {
        const size_t i = static_cast<size_t>(c);
        if (found[i] == expected[i]) continue;
        const std::string colour = c < ColorCount ? std::string(ToString(static_cast<TypeColor>(c))) : std::string("unknown");
        return "the level has " + std::to_string(expected[i]) + " " + colour + " cups but the board holds " +
               std::to_string(found[i]);
    }
    return {};
}

} // namespace Sortwell
