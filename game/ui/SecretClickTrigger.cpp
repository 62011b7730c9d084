/*
 * Counts presses of btnActive and shows testObject once enough come in one run; Start hooks up the
 * button and hides the object.
 */
#include "game/ui/SecretClickTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace UISystems {

void SecretClickTrigger::Start() {
    if (Engine::Button* button = btnActive.Get()) Subscribe(button->onClick, [this] { OnSettingClicked(); });
    if (Engine::GameObject* object = testObject.Get()) object->SetActive(false);
}

void SecretClickTrigger::OnSettingClicked() {
    const float now = static_cast<float>(GetWorld().GetTime().GameTime());
    // The pause is measured from the previous tap, so with a resetTime of 1, seven taps 0.9 apart
    // still count.
    if (now - lastClickTime > resetTime) clickCount = 0;
    lastClickTime = now;
    ++clickCount;
    if (clickCount < requiredClicks) return;
    if (Engine::GameObject* object = testObject.Get()) object->SetActive(true);
    Engine::Log::Info("Secret Unlocked! Showing Test Object.");
    clickCount = 0;
}

} // namespace UISystems
