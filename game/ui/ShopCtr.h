#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/UIShopBtn.h"

namespace UISystems {

// The upgrade panel: one UIShopBtn per upgrade kind.
class ShopCtr : public Engine::Component {
public:
    std::vector<Engine::Ref<UIShopBtn>> uIShopBtns;

    void Setup();
    // Re-reads the balance into every button's price (red where it can no longer be paid).
    void RefreshPrices();
    // Another tab of the game saved: every shown upgrade reads its level again (and its price's
    // colour against the balance as saved now).
    void FollowSavedLevels();

protected:
    void Start() override;
};

} // namespace UISystems
