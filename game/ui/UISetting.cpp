#include "game/ui/UISetting.h"

#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"

namespace UISystems {

void UISetting::Start() {
    if (Sortwell::Audio_Manager* audio = Sortwell::Audio_Manager::instance.Get()) audio->GetData();
    if (Sortwell::Vibration_Manager* vibration = Sortwell::Vibration_Manager::instance.Get()) vibration->GetData();
}

} // namespace UISystems
