#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/haptics/HapticKind.h"

namespace Sortwell {

// Turns the game's haptic requests into requests to the haptics service while the player's
// vibration switch is on.
class Vibration_Manager : public Engine::Component {
public:
    bool IsVibration = true;
    static inline Engine::Ref<Vibration_Manager> instance;

    void GetData();
    void SetVibration(bool on);
    void Vibrate(Engine::HapticKind kind);
    // Requests through the live manager, if there is one.
    static void Request(Engine::HapticKind kind);

protected:
    void Awake() override;
};

} // namespace Sortwell
