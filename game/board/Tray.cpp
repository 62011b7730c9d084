/*
 * Fills a tray with cups and flies it off once it is full. AddCups books slots at once and starts
 * one routine per cup; the routine waits until its cup may leave, then CupToTray plays the hop and
 * Land ends it. The landing that finds every slot booked marks the tray Full and starts FlyEnd,
 * which leads through timers and tween callbacks to Lift and SlideAway. The cups list ties this
 * together: its size gives both the next free slot and the fullness.
 */
#include "game/board/Tray.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/haptics/HapticKind.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/Cup.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/TraysCtr.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"

namespace Sortwell {

namespace {

// The hop of one cup into its slot: up and a fifth of the way over, a jump into the slot, a
// short settle. 0.27 + 0.3 + 0.1 = 0.67 s from take-off to landing.
constexpr float RiseShare = 0.2f;
constexpr glm::vec3 RiseLift{0.0f, 1.7f, 0.0f};
constexpr float RiseDuration = 0.27f;
// Relative to the slot marker, since the cup is already its child: the jump ends 0.8 above the
// slot and the settle closes that gap.
constexpr glm::vec3 JumpEnd{0.0f, 0.8f, 0.0f};
constexpr float JumpPower = 5.5f;
constexpr float JumpDuration = 0.3f;
constexpr float SettleDuration = 0.1f;
// Cups fed from a waiting slot leave one after another, this far apart.
constexpr float SlotFeedSpacing = 0.1f;

// The bump a tray gives when a cup lands in it.
constexpr float LandShakeDuration = 0.1f;
constexpr float LandShakeStrength = 0.08f;
constexpr int LandShakeVibrato = 10;
constexpr float LandShakeRandomness = 90.0f;

// The fly-away of a full tray, timed from its start.
constexpr float LidDelay = 0.1f;
constexpr float LiftDelayAfterLid = 0.1f;
constexpr float DoneSoundDelay = 0.35f;
constexpr float CupSquashY = 0.7f;
constexpr float CupSquashDuration = 0.1f;
constexpr glm::vec3 LiftOffset{0.0f, 0.7f, 0.0f};
constexpr float LiftDuration = 0.3f;
constexpr float TiltAngle = 8.0f;
constexpr float TiltDuration = 0.2f;
constexpr float UntiltDuration = 0.3f;
constexpr float SlideDistanceX = 10.0f;
constexpr float SlideDuration = 1.5f;

void Show(const Engine::Ref<Engine::GameObject>& look, bool visible) {
    if (Engine::GameObject* object = look.Get()) object->SetActive(visible);
}

bool Holds(const CupList& list, const Cup& cup) {
    return std::any_of(list.begin(), list.end(), [&](const Engine::Ref<Cup>& entry) { return entry.Get() == &cup; });
}

void RemoveFirst(CupList& list, const Cup& cup) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Engine::Ref<Cup>& entry) { return entry.Get() == &cup; });
    if (it != list.end()) list.erase(it);
}

} // namespace

void Tray::Start() { manager = SortwellGameManager::instance; }

void Tray::ApplyLooks(bool hidden) {
    Show(objectHide, hidden);
    Show(objectShow, !hidden);
}

// Call this before UpdateState or a landing: it also records the tray's current scale in
// sizeDefault, the size both of them restore. Only material 0 is replaced, on a copy of the list
// that is handed back whole, so a renderer's further materials stay as they are.
void Tray::SetColor(const std::shared_ptr<const Engine::Material>& material, TypeColor color) {
    trayColor = color;
    for (const auto& entry : trayRenderers) {
        Engine::MeshRenderer* renderer = entry.Get();
        if (!renderer) continue;
        // The renderer's main material carries the colour.
        std::vector<Engine::MaterialPtr> materials = renderer->GetMaterials();
        if (materials.empty())
            materials.push_back(material);
        else
            materials[0] = material;
        renderer->SetMaterials(std::move(materials));
    }
    sizeDefault = GetGameObject().LocalScale();
}

void Tray::SetHide(bool hide) {
    IsHide = hide;
    ApplyLooks(hide);
}

void Tray::SetHide() { SetHide(!IsHide); }

void Tray::UpdateState(TrayState state) {
    CurrentState = state;
    // Revealed for good once it reaches the front; IsHide keeps how it was authored.
    if (IsHide) ApplyLooks(false);
    GetGameObject().SetLocalScale(sizeDefault);
}

// One cup of another colour turns the whole group down. Entries whose cup is gone are ignored, so
// an empty list passes the colour test.
bool Tray::CanAcceptCups(const CupList& incoming) const {
    for (const auto& entry : incoming) {
        const Cup* cup = entry.Get();
        if (cup && cup->cupColor != trayColor) return false;
    }
    // Room is not asked here: a full tray still says yes and AddCups then takes nothing.
    return cups.size() <= slotPositions.size();
}

bool Tray::IsFull() const { return cups.size() == slotPositions.size(); }

// Takes cups from the front of incoming until the slots run out and leaves the rest there for the
// caller. With 4 slots and 3 booked, an incoming list of 3 gives up its first cup and keeps two.
// Booking comes before any movement, so a later call cannot hand out the same slot.
void Tray::AddCups(CupList& incoming, const CupListAction& onComplete) {
    const size_t slots = slotPositions.size();
    // Picked into a list of its own first, because erasing from incoming while looping over it
    // would invalidate the loop.
    CupList selection;
    for (const auto& entry : incoming) {
        if (cups.size() + selection.size() >= slots) break;
        if (entry) selection.push_back(entry);
    }
    for (const auto& entry : selection) {
        if (Cup* cup = entry.Get()) {
            RemoveFirst(incoming, *cup);
            cup->IsAnim = true;
        }
    }

    size_t n = 0;
    for (const auto& entry : selection) {
        Cup* cup = entry.Get();
        if (!cup) continue;
        // Slots fill in order, so the number of cups already booked is the index of the next one.
        const size_t k = cups.size();
        if (k >= slots) break;
        if (Holds(cups, *cup)) continue;
        cups.push_back(entry);
        Engine::GameObject* target = slotPositions[k].Get();
        if (!target) {
            Engine::Log::Error("Tray " + GetGameObject().name + ": slot marker " + std::to_string(k) +
                               " is missing; the cup lands on the tray itself");
            target = &GetGameObject();
        }
        // From now on the cup rides with the tray, also while it is still on its way.
        cup->GetGameObject().SetParent(target, true);
        ++n;
        // Runs inside this call, before the last cup's routine starts. The list is local to
        // AddCups, so the callback must not keep the pointer.
        if (onComplete && n == selection.size()) onComplete(&selection);
        if (cup->CurrentState == CupState::Slot)
            StartRoutine(WaitForCupToSlotToTray(entry, target, static_cast<int>(n)));
        else
            StartRoutine(WaitForCupToBeActive(entry, target));
    }
}

// Checks once per frame. Several cups booked from one belt each wait here and go in turn as they
// become active, so they need no spacing. Either object may vanish meanwhile, hence the second
// look at both refs.
Engine::Routine Tray::WaitForCupToBeActive(Engine::Ref<Cup> cup, Engine::Ref<Engine::GameObject> target) {
    // Only the front cup of a belt may leave, and only once its last step has settled.
    while (cup && (cup->CurrentState != CupState::Active || cup->IsMove)) co_await Engine::NextFrame{};
    Cup* leaving = cup.Get();
    Engine::GameObject* slot = target.Get();
    if (!leaving || !slot) co_return;

    Audio_Manager::Play("Fly");
    leaving->UpdateState(CupState::Tray);
    if (ConveyorBelt* belt = leaving->ConveyorBeltCrl.Get()) belt->RemoveCup(*leaving);
    CupToTray(*leaving, *slot);
    leaving->UpdateConveyorBelt();
}

// n counts from 1, so the first cup waits 0.1 s and the third 0.3 s. The sound comes before that
// wait.
Engine::Routine Tray::WaitForCupToSlotToTray(Engine::Ref<Cup> cup, Engine::Ref<Engine::GameObject> target, int n) {
    Audio_Manager::Play("Fly");
    co_await Engine::WaitSeconds{static_cast<float>(n) * SlotFeedSpacing};
    Cup* leaving = cup.Get();
    Engine::GameObject* slot = target.Get();
    if (!leaving || !slot) co_return;
    leaving->UpdateState(CupState::Tray);
    CupToTray(*leaving, *slot);
}

// The first leg is aimed in world space from the positions read here: with the cup at x = 0 and
// the slot at x = 5 it ends at x = 1. The other legs are local to the slot, so they follow a tray
// that moves meanwhile. IsMove stays set until Land.
void Tray::CupToTray(Cup& cup, Engine::GameObject& slot) {
    cup.IsMove = true;
    Engine::GameObject& cupObject = cup.GetGameObject();
    const glm::vec3 p = cupObject.Position();
    const glm::vec3 q = slot.Position();
    Engine::Ref<Cup> cupRef(cup);
    Engine::Ref<Tray> self(this);
    // One timeline, so the three legs keep to the clock and the landing comes 0.67 s after
    // take-off whatever the frame length.
    Engine::Tweens::CreateSequence(GetWorld())
        .Append(Engine::Tweens::Move(cupObject, p + RiseShare * (q - p) + RiseLift, RiseDuration)
                    .SetEase(Engine::Ease::InSine))
        .AppendCallback([] { Audio_Manager::Play("Jump"); })
        .Append(Engine::Tweens::LocalJump(cupObject, JumpEnd, JumpPower, 1, JumpDuration).SetEase(Engine::Ease::OutQuad))
        .Append(Engine::Tweens::LocalMove(cupObject, glm::vec3(0.0f), SettleDuration).SetEase(Engine::Ease::OutQuad))
        .OnComplete([self, cupRef] {
            if (Tray* tray = self.Get()) tray->Land(cupRef);
        });
}

void Tray::Land(Engine::Ref<Cup> cupRef) {
    Cup* cup = cupRef.Get();
    if (!cup) return;
    Vibration_Manager::Request(Engine::HapticKind::LightImpact);
    cup->IsMove = false;
    cup->IsAnim = false;
    cup->UpdateConveyorBelt();

    Engine::GameObject& trayObject = GetGameObject();
    Engine::Ref<Tray> self(this);
    Engine::Tweens::ShakeScale(trayObject, LandShakeDuration, LandShakeStrength, LandShakeVibrato, LandShakeRandomness,
                               false, true)
        .OnComplete([self] {
            if (Tray* tray = self.Get()) tray->GetGameObject().SetLocalScale(tray->sizeDefault);
        });

    // Fullness counts assigned cups: the first landing after the last assignment closes the
    // tray, and cups still in the air finish their hop riding along with it.
    if (!IsFull() || CurrentState == TrayState::Full) return;
    // Set before FlyEnd so that later landings stop at the check above: with three cups in the air
    // when the last slot is booked, the first to land closes the tray and the other two only shake
    // it.
    CurrentState = TrayState::Full;
    FlyEnd();
    if (Engine::GameObject* parent = trayObject.Parent())
        if (TraysCtr* line = parent->GetComponent<TraysCtr>()) line->RemoveTray();
    SortwellGameManager* board = manager ? manager.Get() : SortwellGameManager::instance.Get();
    if (board) board->CheckWin();
}

// The left lid's parent is switched on before the animations play. Without a left lid nothing
// happens, not even on the right.
void Tray::CloseTray() {
    Engine::TweenAnimation* left = lidLeft.Get();
    if (!left) return;
    if (Engine::GameObject* lids = left->GetGameObject().Parent()) lids->SetActive(true);
    left->Play();
    if (Engine::TweenAnimation* right = lidRight.Get()) right->Play();
}

// The timers need a manager; without one neither the sound, the lid nor the lift comes. Counted
// from here, the lid closes at about 0.1 s, the lift runs from 0.2 to 0.5 s and the slide ends
// near 2.0 s.
void Tray::FlyEnd() {
    IsMove = true;
    for (const auto& entry : cups)
        if (Cup* cup = entry.Get()) cup->IsAnim = true;
    SortwellGameManager* board = manager ? manager.Get() : SortwellGameManager::instance.Get();
    if (board) board->CallEffectCombo();

    Engine::Ref<Tray> self(this);
    SortwellGameManager::CallWaitAction(DoneSoundDelay, [] { Audio_Manager::Play("Done"); });
    SortwellGameManager::CallWaitAction(LidDelay, [self] {
        Tray* tray = self.Get();
        if (!tray) return;
        tray->CloseTray();
        SortwellGameManager::CallWaitAction(LiftDelayAfterLid, [self] {
            if (Tray* lifted = self.Get()) lifted->Lift();
        });
    });
}

void Tray::Lift() {
    for (const auto& entry : cups)
        if (Cup* cup = entry.Get()) Engine::Tweens::ScaleY(cup->GetGameObject(), CupSquashY, CupSquashDuration);
    Engine::GameObject& trayObject = GetGameObject();
    const glm::vec3 top = trayObject.Position() + LiftOffset;
    Engine::Ref<Tray> self(this);
    Engine::Tweens::Move(trayObject, top, LiftDuration).OnComplete([self, top] {
        if (Tray* tray = self.Get()) tray->SlideAway(top);
    });
}

// Tilt and slide run side by side: the tilt takes 0.2 + 0.3 = 0.5 s of the 1.5 s slide. InOutBack
// first pulls slightly the other way and later overshoots, so the tray briefly passes the 10 unit
// mark before it settles there.
void Tray::SlideAway(const glm::vec3& top) {
    if (Engine::GameObject* effect = effectClose.Get()) {
        effect->SetActive(true);
        if (auto* particles = effect->GetComponent<Engine::ParticleEffect>()) particles->Play();
    }
    Engine::GameObject& trayObject = GetGameObject();
    const glm::vec3 euler = trayObject.EulerAngles();
    Engine::Tweens::CreateSequence(GetWorld())
        .Append(Engine::Tweens::LocalRotate(trayObject, glm::vec3(TiltAngle, euler.y, euler.z), TiltDuration))
        .Append(Engine::Tweens::LocalRotate(trayObject, glm::vec3(0.0f, euler.y, euler.z), UntiltDuration));
    Engine::Ref<Tray> self(this);
    Engine::Tweens::Move(trayObject, top - glm::vec3(SlideDistanceX, 0.0f, 0.0f), SlideDuration)
        .SetEase(Engine::Ease::InOutBack)
        .OnComplete([self] {
            Tray* tray = self.Get();
            if (!tray) return;
            tray->IsMove = false;
            for (const auto& entry : tray->cups)
                if (Cup* cup = entry.Get()) cup->IsAnim = false;
        });
}

} // namespace Sortwell
