/*
 * Holds a cup's colour, state and look, while the belt decides which cup is in front. A belt calls
 * UpdateState with a bool after working out the cup's place, which locks the cup or makes it
 * active and reveals it. Trays and slots have their own CupState values, set through the other
 * overload. The covered and shown looks are two objects, switched together so that one replaces
 * the other.
 */
#include "game/board/Cup.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/board/ConveyorBelt.h"
#include "game/board/SortwellGameManager.h"

namespace Sortwell {

namespace {
void Show(const Engine::Ref<Engine::GameObject>& look, bool visible) {
    if (Engine::GameObject* object = look.Get()) object->SetActive(visible);
}
} // namespace

// Either object may be missing; Show then skips it and the other is still switched.
void Cup::ApplyLooks(bool hidden) {
    Show(objectHide, hidden);
    Show(objectShow, !hidden);
}

// The colour is recorded first, so matching by cupColor works even if no material can be applied.
// Outside authoring mode the material goes unused.
void Cup::SetColor(const std::shared_ptr<const Engine::Material>& material, TypeColor color) {
    cupColor = color;
    SortwellGameManager* manager = SortwellGameManager::instance.Get();
    if (manager && manager->IsTools) {
        // The neutral authoring cup takes its colour in the second material slot; the first is
        // the cup's body.
        Engine::MeshRenderer* renderer = cupRenderer.Get();
        if (!renderer) {
            Engine::Log::Error("Cup " + GetGameObject().name + ": no renderer to colour");
        } else {
            std::vector<Engine::MaterialPtr> materials = renderer->GetMaterials();
            if (materials.size() < 2) {
                Engine::Log::Error("Cup " + GetGameObject().name + ": its renderer has " +
                                   std::to_string(materials.size()) +
                                   " material slots, the colour needs slot 1; left uncoloured");
            } else {
                // The list is edited as a whole and handed back, so slot 0 keeps its material.
                materials[1] = material;
                renderer->SetMaterials(std::move(materials));
            }
        }
    }
    ApplyLooks(IsHide);
}

void Cup::SetHide(bool hide) {
    IsHide = hide;
    ApplyLooks(hide);
}

void Cup::SetHide() { SetHide(!IsHide); }

// Locking leaves the looks alone, so a covered cup that has once been revealed at the front is not
// covered again by this call.
void Cup::UpdateState(bool isAtStart) {
    if (!isAtStart) {
        CurrentState = CupState::Lock;
        return;
    }
    CurrentState = CupState::Active;
    // The front cup always shows its colour; IsHide keeps recording how it was authored.
    if (IsHide) ApplyLooks(false);
}

void Cup::UpdateState(CupState cupState) { CurrentState = cupState; }

void Cup::UpdateConveyorBelt() {
    // An active cup is already at the front and has no step to make.
    if (CurrentState == CupState::Active) return;
    if (ConveyorBelt* belt = ConveyorBeltCrl.Get()) belt->UpdateBelt();
}

// Sets the world rotation, so a cup parented to a turned belt still faces the same way.
void Cup::RotateCupToFaceScreen(Cup& cup) {
    static const glm::quat facing = Engine::LookRotation(glm::vec3(0.0f, 0.0f, -1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    cup.GetGameObject().SetRotation(facing);
}

// Holds just this cup; the run of same-coloured followers is gathered in OnCupClicked.
CupList Cup::GetMatchingCups() { return CupList{Engine::Ref<Cup>(this)}; }

void Cup::Update() { RotateCupToFaceScreen(*this); }

} // namespace Sortwell
