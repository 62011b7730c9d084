/*
 * Switches a cup's look by setting all three skin objects on each change, so no earlier look stays
 * on beside the new one. References left empty are skipped.
 */
#include "game/ui/CupUI.h"

#include <string>

namespace UISystems {

namespace {
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(shown);
}
} // namespace

void CupUI::SetLevel(std::int64_t levelNumber) {
    if (Engine::Text* text = levelText.Get()) text->text = std::to_string(levelNumber);
}

void CupUI::SetCompletedSkin() {
    ShowSkins(true, false, false);
    if (Engine::Text* text = levelText.Get()) text->GetGameObject().SetActive(false);
}

void CupUI::SetCurrentSkin() { ShowSkins(false, true, false); }

void CupUI::SetLockedSkin() { ShowSkins(false, false, true); }

// Callers pass exactly one true; for the current cup that is (false, true, false), which shows the
// outline alone.
void CupUI::ShowSkins(bool completed, bool current, bool locked) {
    SetShown(completedSkin, completed);
    SetShown(currentOutline, current);
    SetShown(lockedSkin, locked);
}

} // namespace UISystems
