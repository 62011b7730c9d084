#pragma once
#include "engine/core/Component.h"

namespace Sortwell {

// Starts the publisher's advertising and analytics services when the first scene comes up.
class TestClick : public Engine::Component {
protected:
    void Awake() override;
};

} // namespace Sortwell
