/*
 * Keeps a line of trays on place markers and moves the rest up when the front one leaves.
 * Initialize or Init fills the list and puts the trays on their places; RemoveTray then drops the
 * first entry and, after a pause, has UpdateTray tween the others along their paths. IsMove is set
 * at the removal and cleared by the callback that RemoveTray hands to UpdateTray.
 */
#include "game/board/TraysCtr.h"

#include <limits>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/TrackPath.h"
#include "game/board/Tray.h"

namespace Sortwell {

namespace {
constexpr float SettleDelay = 0.5f;
constexpr float SlideDuration = 0.2f;
constexpr int PathResolution = 10;
} // namespace

bool TraysCtr::PlaceAtMarker(Tray& tray, size_t index) {
    Engine::GameObject* marker = index < positions.size() ? positions[index].Get() : nullptr;
    if (!marker) {
        Engine::Log::Error("Tray line " + GetGameObject().name + ": no place " + std::to_string(index) +
                           " for tray " + tray.GetGameObject().name + "; it stays where it is");
        return false;
    }
    tray.GetGameObject().SetPosition(marker->Position());
    return true;
}

// Empty entries stay in the list but use up no place: from {A, empty, C}, C is put on place 1. The
// first entry becomes Active at once unless the manager's IsTools is set.
void TraysCtr::Initialize(TrayList newTrays) {
    trays = std::move(newTrays);
    size_t place = 0;
    for (const auto& entry : trays) {
        Tray* tray = entry.Get();
        if (!tray) continue;
        PlaceAtMarker(*tray, place);
        ++place;
    }
    const SortwellGameManager* manager = SortwellGameManager::instance.Get();
    if (manager && manager->IsTools) return;
    if (trays.empty()) return;
    if (Tray* front = trays.front().Get()) front->UpdateState(TrayState::Active);
}

void TraysCtr::Init() {
    for (const auto& slot : traySlots) {
        Engine::GameObject* marker = slot.Get();
        if (!marker) continue;
        Tray* tray = marker->GetComponent<Tray>();
        if (!tray) continue;
        // The size before the append is the new tray's index, so a slot without a Tray leaves no
        // gap.
        const size_t k = trays.size();
        trays.emplace_back(tray);
        PlaceAtMarker(*tray, k);
    }
}

void TraysCtr::RemoveTray() {
    IsMove = true;
    if (!trays.empty()) trays.erase(trays.begin());
    Engine::Ref<TraysCtr> self(this);
    SortwellGameManager::CallWaitAction(SettleDelay, [self] {
        TraysCtr* line = self.Get();
        if (!line) return;
        line->UpdateTray([self] {
            // Waiting cups get their chance at the new front tray before the line counts as
            // settled.
            if (SortwellGameManager* manager = SortwellGameManager::instance.Get()) manager->CheckSlotUpdateTray();
            if (TraysCtr* settled = self.Get()) settled->IsMove = false;
        });
    });
}

// Once A is erased from {A, B, C}, B has index 0 and heads for place 0, and C for place 1.
// onComplete runs once for each tray that gets a tween, here twice, so it must bear repeating.
// With no trays left it runs at once, which lets RemoveTray clear IsMove after the last one.
void TraysCtr::UpdateTray(std::function<void()> onComplete) {
    if (trays.empty()) {
        if (onComplete) onComplete();
        return;
    }
    Engine::Ref<TraysCtr> self(this);
    for (size_t i = 0; i < trays.size(); ++i) {
        Tray* tray = trays[i].Get();
        if (!tray) continue;
        Engine::GameObject* marker = i < positions.size() ? positions[i].Get() : nullptr;
        if (!marker) {
            Engine::Log::Error("Tray line " + GetGameObject().name + ": no place " + std::to_string(i) +
                               " for the tray at that place; it does not move");
            continue;
        }
        // The places themselves travel by the tray's width at every advance, and keep it.
        marker->SetPosition(marker->Position() + glm::vec3(0.0f, 0.0f, tray->width));

        Engine::GameObject& trayObject = tray->GetGameObject();
        std::vector<glm::vec3> points = TrackPath::Build(trayObject.Position(), positions, static_cast<int>(i));

        Engine::Tweens::Path(trayObject, std::move(points), SlideDuration, PathResolution)
            .SetEase(Engine::Ease::InOutQuad)
            .OnComplete([self, onComplete] {
                if (onComplete) onComplete();
                TraysCtr* line = self.Get();
                // The front is looked up only now, since the list may have changed while the tween
                // ran or in onComplete.
                if (!line || line->trays.empty()) return;
                if (Tray* front = line->trays.front().Get()) front->UpdateState(TrayState::Active);
            });
    }
}

int TraysCtr::FindClosestPositionIndex(const glm::vec3& point,
                                       const std::vector<Engine::Ref<Engine::GameObject>>& transforms) {
    return TrackPath::ClosestIndex(point, transforms);
}

} // namespace Sortwell
