#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Sortwell {

class ConveyorBelt;

// Watches a belt's trigger volume: while another belt's body lies in it, the guarded belt is
// inactive. Belts that vanish send no leave notification, so a per-frame sweep drops them.
class CheckTrigger : public Engine::Component {
public:
    Engine::Ref<ConveyorBelt> conveyorBelt;
    // A set by identity; kept in insertion order so behaviour is repeatable.
    std::vector<Engine::Ref<Engine::GameObject>> collidingBelts;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void Update() override;

private:
    bool Contains(const Engine::GameObject& object) const;
};

} // namespace Sortwell
