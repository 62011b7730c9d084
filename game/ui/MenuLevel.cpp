#include "game/ui/MenuLevel.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/state/PlayerPrefsManager.h"
#include "game/ui/CupUI.h"
#include "game/ui/UIManager.h"

namespace UISystems {

void MenuLevel::Awake() {
    UIManager::onMenuSet.Assign(*this, [this] { SetMenu(); });
}

void MenuLevel::SetMenu() {
    lastCompletedLevel = PlayerPrefsManager::GetLevel();
    SetupScrollView();
    if (TabMenu* menu = tabMenu.Get()) menu->InitTab();
}

void MenuLevel::SetupScrollView() {
    ClearOldCups();
    Engine::GameObject* container = cupContainer.Get();
    if (!container) {
        Engine::Log::Error("MenuLevel on '" + GetGameObject().name + "': no cup container set; the level column is empty");
        return;
    }
    for (int k = levelsToShow; k >= 1; --k) {
        Engine::GameObject* cup = GetWorld().Instantiate(cupTemplate, container);
        if (!cup) return; // an empty template, already reported by Instantiate
        cupObjects.emplace_back(cup);
        cup->SetActive(true);
        CupUI* cupUI = cup->GetComponent<CupUI>();
        if (!cupUI) continue;
        cupUI->SetLevel(static_cast<std::int64_t>(k) + lastCompletedLevel - 1);
        if (k == 2)
            cupUI->SetCurrentSkin();
        else if (k == 1)
            cupUI->SetCompletedSkin();
        else
            cupUI->SetLockedSkin();
    }
}

void MenuLevel::ClearOldCups() {
    for (const auto& cupRef : cupObjects) {
        Engine::GameObject* cup = cupRef.Get();
        if (!cup) continue;
        // Out of the column at once: destruction waits for the end of the frame, and the
        // container's layout would stack the old cups above the new ones until then.
        cup->SetActive(false);
        GetWorld().Destroy(cup);
    }
    cupObjects.clear();
}

} // namespace UISystems
