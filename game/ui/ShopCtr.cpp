/*
 * Passes panel-wide updates on to the upgrade buttons, skipping empty references. Start switches
 * the buttons on, then listens for saves made elsewhere.
 */
#include "game/ui/ShopCtr.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/StoreService.h"

namespace UISystems {

void ShopCtr::Start() {
    Setup();
    Subscribe(GetWorld().Service<Engine::StoreService>().onChangedElsewhere, [this] { FollowSavedLevels(); });
}

// Buttons that are switched off or disabled are passed over here, whereas RefreshPrices reaches
// them too.
void ShopCtr::FollowSavedLevels() {
    for (const auto& button : uIShopBtns)
        if (UIShopBtn* upgrade = button.Get())
            if (upgrade->IsActiveAndEnabled()) upgrade->Setup();
}

void ShopCtr::Setup() {
    for (const auto& button : uIShopBtns)
        if (UIShopBtn* upgrade = button.Get()) upgrade->GetGameObject().SetActive(true);
}

void ShopCtr::RefreshPrices() {
    for (const auto& button : uIShopBtns)
        if (UIShopBtn* upgrade = button.Get()) upgrade->RefreshPrice();
}

} // namespace UISystems
