/*
 * Empties the process-wide statics one at a time, since static members outlive any world and would
 * carry their values into the next run.
 */
#include "game/startup/GameProcess.h"

#include "game/board/SortwellGameManager.h"
#include "game/services/Audio_Manager.h"
#include "game/services/Vibration_Manager.h"
#include "game/startup/Global.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISetting.h"

namespace Sortwell {

void GameProcess::Reset() {
    UISystems::UIManager::ResetProcessState();
    UISystems::UISetting::IsSymbolsShown = false;
    // Vibration_Manager and Global claim this slot only while it is empty, so clearing it lets the
    // next run's first one in.
    SortwellGameManager::instance = nullptr;
    Audio_Manager::instance = nullptr;
    Vibration_Manager::instance = nullptr;
    UISystems::TutorialManager::instance = nullptr;
    Global::instance = nullptr;
    Global::IsInitialized = false;
}

} // namespace Sortwell
