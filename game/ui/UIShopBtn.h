#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/state/PlayerPrefsManager.h"

namespace UISystems {

// One upgrade of the upgrade panel: shows the next level and its price (red while the balance
// cannot pay it) and buys one level at a time.
class UIShopBtn : public Engine::Component {
public:
    TYPELEVEL _type = TYPELEVEL::LEVELEnergy;
    Engine::Ref<Engine::Text> _textPrice;
    Engine::Ref<Engine::Text> _textLevel;
    int _level = 0;
    int _levelNext = 1;
    float _price = 0.0f; // the same for every level

    void Setup();
    // Buys one level when the balance pays for it. A purchase the store fails to save is
    // refused whole (nothing charged) and the upgrade's row shakes as a refused press does.
    void Buy();
    // Rewrites the price alone, for when the balance changed under it.
    void RefreshPrice();

    // A number as the general format writes it: the shortest text that reads back as the same
    // float, with no decimal point for a whole value ("10", "25.9", "0.5").
    static std::string FormatPrice(float value);

protected:
    void OnEnable() override;

private:
    void ShowTexts();
};

} // namespace UISystems
