/*
 * Shows and hides an effect by activating or deactivating its game object.
 */
#include "game/ui/UIToggleEffect.h"

#include "engine/core/GameObject.h"

namespace UISystems {

void UIToggleEffect::Visable() { GetGameObject().SetActive(true); }

void UIToggleEffect::Disable() { GetGameObject().SetActive(false); }

} // namespace UISystems
