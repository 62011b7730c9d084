#include "game/services/Vibration_Manager.h"

#include "engine/core/World.h"
#include "engine/haptics/Haptics.h"
#include "game/state/PlayerPrefsManager.h"

namespace Sortwell {

void Vibration_Manager::Awake() {
    if (instance) return;
    instance = this;
}

void Vibration_Manager::GetData() { IsVibration = UISystems::PlayerPrefsManager::GetVibrationState() == 1; }

void Vibration_Manager::SetVibration(bool on) {
    IsVibration = on;
    UISystems::PlayerPrefsManager::SetVibrationState(on ? 1 : 0);
    // The player feels at once that the switch took.
    if (on) GetWorld().Service<Engine::Haptics>().Request(Engine::HapticKind::Selection);
}

void Vibration_Manager::Vibrate(Engine::HapticKind kind) {
    if (!IsVibration) return;
    // Not forced: the service may drop a request that follows the last one too closely.
    GetWorld().Service<Engine::Haptics>().Request(kind);
}

void Vibration_Manager::Request(Engine::HapticKind kind) {
    if (Vibration_Manager* manager = instance.Get()) manager->Vibrate(kind);
}

} // namespace Sortwell
