/*
 * Keeps a row of cups in which a cup's place in cupsOnBelt is also the number of the track marker
 * it belongs on, place 0 being the front. InitializeBelt fills the row and puts the cups on their
 * markers. When a cup leaves, RemoveCup shortens the row, and a separate UpdateBelt call glides
 * the rest to the markers of their new places. UpdateCupState derives Active or Lock from the
 * place, so it has to run again after the row changes. Delayed steps hold weak references because
 * the board may be cleared before they run.
 */
#include "game/board/ConveyorBelt.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/board/Cup.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/TrackPath.h"

namespace Sortwell {

namespace {
constexpr float StepDuration = 0.15f;
// Shorter than the step itself: the next cup may leave while it is still gliding into place,
// which keeps a group's departures about this far apart.
constexpr float StepBusyTime = 0.1f;
constexpr int PathResolution = 10;
} // namespace

// On failure the cup keeps its position. Both InitializeBelt overloads ignore the result, so such
// a cup still counts in the row and gets a state.
bool ConveyorBelt::PlaceAtMarker(Cup& cup, size_t index) {
    Engine::GameObject* marker = index < positions.size() ? positions[index].Get() : nullptr;
    if (!marker) {
        Engine::Log::Error("Belt " + GetGameObject().name + ": no track marker " + std::to_string(index) +
                           " for cup " + cup.GetGameObject().name + "; it stays where it is");
        return false;
    }
    cup.GetGameObject().SetPosition(marker->Position());
    return true;
}

void ConveyorBelt::InitializeBelt(CupList newCups) {
    cupsOnBelt = std::move(newCups);
    for (size_t i = 0; i < cupsOnBelt.size(); ++i) {
        Cup* cup = cupsOnBelt[i].Get();
        // An empty entry keeps its place, so the cups behind it still go to the marker of their
        // own index.
        if (!cup) continue;
        PlaceAtMarker(*cup, i);
        cup->ConveyorBeltCrl = this;
        UpdateCupState(*cup);
    }
}

// Builds the row from cups already parented under the cupSlots markers, appending to what the row
// holds. Slots without a cup are skipped and the row closes up: from an empty row, cups under
// slots 0 and 2 get places 0 and 1.
void ConveyorBelt::InitializeBelt() {
    for (const auto& slot : cupSlots) {
        Engine::GameObject* marker = slot.Get();
        if (!marker) continue;
        Cup* cup = marker->GetComponentInChildren<Cup>();
        if (!cup) continue;
        size_t k = cupsOnBelt.size();
        cupsOnBelt.emplace_back(cup);
        PlaceAtMarker(*cup, k);
        cup->ConveyorBeltCrl = this;
    }
    for (const auto& entry : cupsOnBelt)
        if (Cup* cup = entry.Get()) UpdateCupState(*cup);
}

// Expects the row to be shortened already: once the front of three cups is erased, the former
// place 1 is place 0 and glides to marker 0.
void ConveyorBelt::UpdateBelt() {
    for (size_t i = 0; i < cupsOnBelt.size(); ++i) {
        Cup* cup = cupsOnBelt[i].Get();
        if (!cup) continue;
        // A cup bound for a tray or slot can still stand in the row; its flight moves it, so it
        // gets no step here.
        if (cup->CurrentState == CupState::Tray || cup->CurrentState == CupState::Slot) continue;
        Engine::GameObject* target = i < positions.size() ? positions[i].Get() : nullptr;
        if (!target) {
            Engine::Log::Error("Belt " + GetGameObject().name + ": no track marker " + std::to_string(i) +
                               " for the cup at that place; it does not move");
            // Skipped before IsMove is raised, since only the wait started further down would
            // lower it again.
            continue;
        }
        Engine::GameObject& cupObject = cup->GetGameObject();
        std::vector<glm::vec3> points = TrackPath::Build(cupObject.Position(), positions, static_cast<int>(i));

        // While this is up, OnCupClicked ignores the cup. The wait below lowers it after 0.1 s,
        // although the glide lasts 0.15 s.
        cup->IsMove = true;
        Engine::Tweens::Path(cupObject, std::move(points), StepDuration, PathResolution)
            .SetEase(Engine::Ease::OutSine);

        Engine::Ref<Cup> cupRef(cup);
        Engine::Ref<ConveyorBelt> self(this);
        SortwellGameManager::CallWaitAction(StepBusyTime, [cupRef, self] {
            if (Cup* moved = cupRef.Get()) {
                // A cup that has left the belt meanwhile is flying under its own motion flag;
                // this late step must not clear that.
                if (moved->CurrentState != CupState::Tray && moved->CurrentState != CupState::Slot)
                    moved->IsMove = false;
            }
            if (ConveyorBelt* belt = self.Get())
                for (const auto& entry : belt->cupsOnBelt)
                    if (Cup* other = entry.Get()) belt->UpdateCupState(*other);
        });
    }
    for (const auto& entry : cupsOnBelt)
        if (Cup* cup = entry.Get()) UpdateCupState(*cup);
}

// Does nothing for a cup that is not in the row. The remaining cups neither move nor change state
// here; that is left to UpdateBelt.
void ConveyorBelt::RemoveCup(Cup& cup) {
    auto it = std::find_if(cupsOnBelt.begin(), cupsOnBelt.end(),
                           [&](const Engine::Ref<Cup>& entry) { return entry.Get() == &cup; });
    if (it == cupsOnBelt.end()) return;
    cupsOnBelt.erase(it);
    if (!cupsOnBelt.empty()) return;

    // The emptied belt swells a touch, then shrinks away and leaves the board.
    Engine::GameObject& belt = GetGameObject();
    const glm::vec3 scale = belt.LocalScale();
    Engine::Ref<Engine::GameObject> beltRef(belt);
    Engine::Tweens::CreateSequence(GetWorld())
        .Append(Engine::Tweens::Scale(belt, scale * 1.01f, 0.2f).SetEase(Engine::Ease::OutQuad))
        .Append(Engine::Tweens::Scale(belt, glm::vec3(0.0f), 0.3f).SetEase(Engine::Ease::InBack))
        .OnComplete([beltRef] {
            // Runs once both tweens are done, 0.5 s in. CheckTrigger's sweep then drops the
            // inactive belt and frees the belts it covered.
            if (Engine::GameObject* object = beltRef.Get()) object->SetActive(false);
        });
}

// A cup that is not in the row has index -1, so it ends up locked rather than active.
void ConveyorBelt::UpdateCupState(Cup& cup) { cup.UpdateState(GetCupIndex(cup) == 0); }

bool ConveyorBelt::ContainsCup(const Cup& cup) const { return GetCupIndex(cup) >= 0; }

// Compares by identity. Entries of destroyed cups match nothing but still count towards the places
// behind them.
int ConveyorBelt::GetCupIndex(const Cup& cup) const {
    for (size_t i = 0; i < cupsOnBelt.size(); ++i)
        if (cupsOnBelt[i].Get() == &cup) return static_cast<int>(i);
    return -1;
}

int ConveyorBelt::GetTotalCups() const { return static_cast<int>(cupsOnBelt.size()); }

// Null means either an index outside the row or an entry whose cup is gone, so callers must check
// even within GetTotalCups.
Cup* ConveyorBelt::GetCupAt(int index) const {
    if (index < 0 || index >= GetTotalCups()) return nullptr;
    return cupsOnBelt[static_cast<size_t>(index)].Get();
}

int ConveyorBelt::FindClosestPositionIndex(const glm::vec3& point,
                                       const std::vector<Engine::Ref<Engine::GameObject>>& transforms) {
    return TrackPath::ClosestIndex(point, transforms);
}

// Leaves the cups' own states alone: the front cup stays Active, and OnCupClicked refuses it by
// reading IsActiveStart.
void ConveyorBelt::UpdateActive(bool value) {
    IsActiveStart = value;
    if (Engine::GameObject* marker = _directionObj.Get()) marker->SetActive(value);
}

} // namespace Sortwell
