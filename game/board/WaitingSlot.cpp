#include "game/board/WaitingSlot.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/haptics/HapticKind.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/Cup.h"
#include "game/board/SortwellGameManager.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"

namespace Sortwell {

namespace {
// Cups of one offer are placed one after another, this far apart.
constexpr float PlacementSpacing = 0.1f;
// The hop into a slot: up and 30 % of the way over, then a high jump onto the marker.
constexpr float RiseShare = 0.3f;
constexpr glm::vec3 RiseLift{0.0f, 1.5f, 0.0f};
constexpr float RiseDuration = 0.25f;
constexpr float JumpPower = 2.5f;
constexpr float JumpDuration = 0.3f;
} // namespace

void WaitingSlot::Init() { IsActive = true; }

bool WaitingSlot::CanAcceptCups(const CupList& incoming) const {
    const size_t taken = cups.size() + promisedCups.size();
    if (taken == 0) return true;
    if (incoming.empty()) return false;
    const Cup* held = cups.empty() ? promisedCups.front().Get() : cups.front().Get();
    const Cup* first = incoming.front().Get();
    if (!held || !first) return false;
    // Groups are single-coloured, so the first cup speaks for all of them.
    return held->cupColor == first->cupColor && taken + 1 <= slotPositions.size();
}

void WaitingSlot::AddCups(CupList& incoming, const CupListAction& /*onComplete*/) {
    // Room counts the cups still waiting for their placement step too: a place promised twice
    // would take a cup out of its send and then have nowhere to put it.
    const size_t capacity = slotPositions.size();
    CupList taken;
    for (const auto& entry : incoming)
        if (entry && cups.size() + promisedCups.size() + taken.size() < capacity) taken.push_back(entry);
    for (const auto& entry : taken) {
        Cup* cup = entry.Get();
        auto it = std::find_if(incoming.begin(), incoming.end(),
                               [&](const Engine::Ref<Cup>& other) { return other.Get() == cup; });
        if (it != incoming.end()) incoming.erase(it);
        cup->IsAnim = true;
        promisedCups.push_back(entry);
    }
    if (!taken.empty() && IsActive) IsActive = false;

    Engine::Ref<WaitingSlot> self(this);
    for (size_t i = 0; i < taken.size(); ++i) {
        Engine::Ref<Cup> cup = taken[i];
        SortwellGameManager::CallWaitAction(static_cast<float>(i) * PlacementSpacing, [self, cup] {
            if (WaitingSlot* slot = self.Get()) slot->PlaceCup(cup);
        });
    }
}

void WaitingSlot::PlaceCup(Engine::Ref<Cup> cup) {
    Cup* placed = cup.Get();
    if (!placed) {
        std::erase_if(promisedCups, [](const Engine::Ref<Cup>& other) { return !other.Get(); });
        return;
    }
    auto promise = std::find_if(promisedCups.begin(), promisedCups.end(),
                                [placed](const Engine::Ref<Cup>& other) { return other.Get() == placed; });
    // Not promised any more: the board was cleared since.
    if (promise == promisedCups.end()) return;
    promisedCups.erase(promise);
    const size_t k = cups.size();
    if (k >= slotPositions.size()) {
        // Only a slot whose cups were changed by hand gets here. The cup stays on its belt as an
        // ordinary cup: left marked as on its way, it would keep every end-of-level check busy.
        placed->IsAnim = false;
        return;
    }
    // Cups leave from the front of the list while the others stay on their places, so the
    // place at index k may still be taken: the first place no held cup stands on is free.
    Engine::GameObject* target = nullptr;
    for (const auto& place : slotPositions) {
        Engine::GameObject* marker = place.Get();
        if (!marker) continue;
        const bool isTaken = std::any_of(cups.begin(), cups.end(), [marker](const Engine::Ref<Cup>& held) {
            const Cup* heldCup = held.Get();
            return heldCup && heldCup->GetGameObject().Parent() == marker;
        });
        if (!isTaken) {
            target = marker;
            break;
        }
    }
    if (!target) {
        Engine::Log::Error("Waiting slot " + GetGameObject().name + ": no free position for cup " +
                           placed->GetGameObject().name + " (a position marker is missing); it is not placed");
        placed->IsAnim = false;
        return;
    }
    cups.push_back(cup);
    placed->GetGameObject().SetParent(target, true);
    Audio_Manager::Play("Fly");
    StartRoutine(WaitForCupToBeActive(cup, target, [] {}));
}

Engine::Routine WaitingSlot::WaitForCupToBeActive(Engine::Ref<Cup> cup, Engine::Ref<Engine::GameObject> targetSlot,
                                                  std::function<void()> oncomplete) {
    // A follower waits until its belt has brought it to the front and it has stopped.
    while (cup && (cup->CurrentState != CupState::Active || cup->IsMove)) co_await Engine::NextFrame{};
    Cup* leaving = cup.Get();
    Engine::GameObject* target = targetSlot.Get();
    if (!leaving || !target) co_return;

    leaving->UpdateState(CupState::Slot);
    if (ConveyorBelt* belt = leaving->ConveyorBeltCrl.Get()) belt->RemoveCup(*leaving);
    leaving->UpdateConveyorBelt();
    leaving->IsMove = true;

    Engine::GameObject& cupObject = leaving->GetGameObject();
    const glm::vec3 p = cupObject.Position();
    const glm::vec3 t = target->Position();
    Engine::Ref<WaitingSlot> self(this);
    Engine::Tweens::CreateSequence(GetWorld())
        .Append(Engine::Tweens::Move(cupObject, p + RiseShare * (t - p) + RiseLift, RiseDuration)
                    .SetEase(Engine::Ease::Linear))
        .AppendCallback([] { Audio_Manager::Play("Jump"); })
        .Append(Engine::Tweens::LocalJump(cupObject, glm::vec3(0.0f), JumpPower, 1, JumpDuration)
                    .SetEase(Engine::Ease::OutQuad))
        .OnComplete([self, cup, oncomplete = std::move(oncomplete)] {
            Vibration_Manager::Request(Engine::HapticKind::LightImpact);
            Cup* landed = cup.Get();
            if (!landed) return;
            landed->IsMove = false;
            landed->IsAnim = false;
            landed->UpdateState(CupState::Slot);
            landed->UpdateConveyorBelt();
            WaitingSlot* slot = self.Get();
            if (slot && slot->IsFull() && oncomplete) oncomplete();
        });
}

bool WaitingSlot::IsFull() const { return cups.size() == slotPositions.size(); }

void WaitingSlot::CheckReset() {
    if (cups.empty()) IsActive = true;
}

} // namespace Sortwell
