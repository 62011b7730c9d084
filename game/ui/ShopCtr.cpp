#include "game/ui/ShopCtr.h"

#include "engine/core/GameObject.h"

namespace UISystems {

void ShopCtr::Start() { Setup(); }

void ShopCtr::Setup() {
    for (const auto& button : uIShopBtns)
        if (UIShopBtn* upgrade = button.Get()) upgrade->GetGameObject().SetActive(true);
}

void ShopCtr::RefreshPrices() {
    for (const auto& button : uIShopBtns)
        if (UIShopBtn* upgrade = button.Get()) upgrade->RefreshPrice();
}

} // namespace UISystems
