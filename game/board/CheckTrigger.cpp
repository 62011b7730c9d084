#include "game/board/CheckTrigger.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/board/ConveyorBelt.h"

namespace Sortwell {

namespace {
constexpr const char* BeltTag = "ConveyorBelt";
} // namespace

bool CheckTrigger::Contains(const Engine::GameObject& object) const {
    return std::any_of(collidingBelts.begin(), collidingBelts.end(),
                       [&](const Engine::Ref<Engine::GameObject>& entry) { return entry.Get() == &object; });
}

void CheckTrigger::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject& object = other.GetGameObject();
    if (object.tag != BeltTag) return;
    if (!Contains(object)) collidingBelts.emplace_back(object);
    if (ConveyorBelt* belt = conveyorBelt.Get()) belt->UpdateActive(false);
}

void CheckTrigger::OnTriggerStay(Engine::Collider& other) {
    // Same as an arrival: a belt that is still here after another one left covers us again.
    OnTriggerEnter(other);
}

void CheckTrigger::OnTriggerExit(Engine::Collider& other) {
    Engine::GameObject& object = other.GetGameObject();
    if (object.tag != BeltTag) return;
    collidingBelts.erase(std::remove_if(collidingBelts.begin(), collidingBelts.end(),
                                        [&](const Engine::Ref<Engine::GameObject>& entry) {
                                            return entry.Get() == &object;
                                        }),
                         collidingBelts.end());
    // Freed even if other belts remain: those cover it again with their next stay notice.
    if (ConveyorBelt* belt = conveyorBelt.Get()) belt->UpdateActive(true);
}

void CheckTrigger::Update() {
    if (collidingBelts.empty()) return;
    // A covering belt that vanished was switched off (or destroyed) without a leave notice.
    collidingBelts.erase(std::remove_if(collidingBelts.begin(), collidingBelts.end(),
                                        [](const Engine::Ref<Engine::GameObject>& entry) {
                                            const Engine::GameObject* object = entry.Get();
                                            return !object || !object->IsActiveInHierarchy();
                                        }),
                         collidingBelts.end());
    if (!collidingBelts.empty()) return;
    if (ConveyorBelt* belt = conveyorBelt.Get()) belt->UpdateActive(true);
}

} // namespace Sortwell
