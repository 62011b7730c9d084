/*
 * Holds the look and pressability of one shop item, through setters that skip a missing image or
 * button. Awake finds the button that Lock and Unlock switch.
 */
#include "game/ui/ShopButton.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace UISystems {

void ShopButton::Awake() { thisButton = GetComponent<Engine::Button>(); }

void ShopButton::Start() {
    if (!thisButton) thisButton = GetComponent<Engine::Button>();
}

// Switches off the picture's whole object; the frame and contour are left alone.
void ShopButton::Lock() {
    if (Engine::Image* image = itemImage.Get()) image->GetGameObject().SetActive(false);
    if (Engine::Button* button = thisButton.Get()) button->interactable = false;
}

void ShopButton::Unlock() {
    if (Engine::Image* image = itemImage.Get()) image->GetGameObject().SetActive(true);
    if (Engine::Button* button = thisButton.Get()) button->interactable = true;
}

// Only swaps the sprite; whether the picture shows is still up to Lock and Unlock.
void ShopButton::Configure(Engine::SpritePtr sprite) {
    if (Engine::Image* image = itemImage.Get()) image->sprite = std::move(sprite);
}

// An unselected contour is dimmed to 0.15 alpha, not hidden.
void ShopButton::SetSelected(bool state) {
    if (Engine::Image* image = contour.Get())
        image->color = {1.0f, 1.0f, 1.0f, state ? SelectedAlpha : UnselectedAlpha};
}

void ShopButton::SetContainerSprite(Engine::SpritePtr sprite) {
    if (Engine::Image* image = containerImage.Get()) image->sprite = std::move(sprite);
}

} // namespace UISystems
