#include "game/ui/UIShopBtn.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ui/RefusedPress.h"
#include "game/ui/ShopCtr.h"
#include "game/ui/UIManager.h"

namespace UISystems {

std::string UIShopBtn::FormatPrice(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // Shortest round-trip digits first, then laid out: plain notation for everyday magnitudes,
    // "E+XX" only for the very large or very small.
    std::string scientific = Engine::FloatText::ShortestScientific(value);
    if (scientific.empty()) return "0";
    const size_t e = scientific.find('e');
    std::string mantissa = scientific.substr(0, e);
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string sign;
    if (!mantissa.empty() && mantissa[0] == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    if (digits == "0") return "0";

    if (exponent >= 15 || exponent < -5) {
        std::string text = sign + digits.substr(0, 1);
        if (digits.size() > 1) text += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        text += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10) text += "0";
        return text + std::to_string(magnitude);
    }
    const int pointAt = exponent + 1; // digits before the decimal point
    if (pointAt <= 0) return sign + "0." + std::string(static_cast<size_t>(-pointAt), '0') + digits;
    if (static_cast<size_t>(pointAt) >= digits.size())
        return sign + digits + std::string(static_cast<size_t>(pointAt) - digits.size(), '0');
    return sign + digits.substr(0, static_cast<size_t>(pointAt)) + "." + digits.substr(static_cast<size_t>(pointAt));
}

void UIShopBtn::OnEnable() { Setup(); }

namespace {
// A saved level at the top of the int range (a damaged or hand-edited store) has no level
// after it: it shows as it is and cannot be bought further.
constexpr int TopLevel = std::numeric_limits<int>::max();
int After(int level) { return level < TopLevel ? level + 1 : TopLevel; }
} // namespace

void UIShopBtn::Setup() {
    _level = PlayerPrefsManager::GetLevel(_type);
    _levelNext = After(_level);
    ShowTexts();
}

void UIShopBtn::Buy() {
    if (!(_price <= static_cast<float>(UIManager::COINS))) return;
    // The level as saved now, not as it was when the panel opened: another tab of the game may
    // have bought one since, and this purchase must not write a lower level over it.
    _level = PlayerPrefsManager::GetLevel(_type);
    if (_level == TopLevel) return;
    // The balance is whole coins: a fractional price charges its whole part. Through double
    // and held to the int range, since the price is a float of any size.
    const auto cost = static_cast<std::int64_t>(
        std::clamp<double>(_price, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    const int balance = static_cast<int>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(UIManager::COINS) - cost, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    const int level = _level + 1;
    // The coins and the level are one write: a kill or a full disk keeps both or neither.
    if (!PlayerPrefsManager::SaveTogether({{PlayerPrefsManager::COINSKEY, balance}, {KeyOf(_type), level}})) {
        Engine::Log::Error(std::string("Upgrade ") + KeyOf(_type) +
                           " not bought: the purchase could not be saved, so no coins were taken");
        RefusedPress::Play(GetGameObject());
        return;
    }
    UIManager::COINS = balance;
    if (UIManager* manager = UIManager::instance.Get()) manager->UpdateCoins();
    _level = level;
    _levelNext = After(_level);
    ShowTexts();
    // The other upgrades' prices may have just become unaffordable.
    if (ShopCtr* panel = GetGameObject().GetComponentInParent<ShopCtr>()) panel->RefreshPrices();
}

void UIShopBtn::RefreshPrice() {
    if (Engine::Text* price = _textPrice.Get()) {
        const std::string text = FormatPrice(_price);
        // A deep red, so the price still reads on the panel's gold buttons.
        price->text = _price > static_cast<float>(UIManager::COINS) ? "<color=#A1121C>" + text + "</color>" : text;
    }
}

void UIShopBtn::ShowTexts() {
    RefreshPrice();
    if (Engine::Text* level = _textLevel.Get()) level->text = "Lv " + std::to_string(_levelNext);
}

} // namespace UISystems
