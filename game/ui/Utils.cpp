#include "game/ui/Utils.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/UiTweens.h"
#include "game/ui/PopOut.h"

namespace UISystems {

namespace {
constexpr float FadeSeconds = 0.6f;
}

void Utils::EnableCG(Engine::CanvasGroup& cg) {
    Engine::Tweens::Fade(cg, 1.0f, FadeSeconds);
    cg.interactable = true;
    cg.blocksPointer = true;
    // Every showing replays the entrances, so a screen never comes back already in place.
    Engine::GameObject& root = cg.GetGameObject();
    for (Sortwell::PopOut* popOut : root.GetComponentsInChildren<Sortwell::PopOut>()) popOut->PlayShowAnim();
    for (Engine::TweenAnimation* animation : root.GetComponentsInChildren<Engine::TweenAnimation>())
        animation->Play();
}

void Utils::DisableCG(Engine::CanvasGroup& cg) {
    // The object stays active: a hidden screen only fades and stops taking the pointer.
    Engine::Tweens::Fade(cg, 0.0f, FadeSeconds);
    cg.interactable = false;
    cg.blocksPointer = false;
}

void Utils::HideAllCGs(const std::vector<Engine::Ref<Engine::CanvasGroup>>& cgs, Engine::CanvasGroup* toShow) {
    for (const auto& ref : cgs) {
        Engine::CanvasGroup* cg = ref.Get();
        if (!cg) continue;
        if (cg == toShow)
            EnableCG(*cg);
        else
            DisableCG(*cg);
    }
}

std::string Utils::FormatAmountString(int amount) {
    if (amount <= 999) return std::to_string(amount);
    // Thousands are set apart by a space: "1 000", "123 456", "1 000 000". Large balances keep
    // the same grouping rather than vanishing from the labels.
    const std::string digits = std::to_string(amount);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
        grouped += digits[i];
    }
    return grouped;
}

} // namespace UISystems
