/*
 * Plays the level-complete entrance as one coroutine, started by the UI manager's level-complete
 * event. It first puts the ribbon and the scaled-down pieces in their starting poses, then starts
 * one spring tween at a time and waits out its length before the next. The rest position taken in
 * Awake is what every run starts from and returns to.
 */
#include "game/ui/UIAnimator.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "game/ui/UIManager.h"

namespace UISystems {

namespace {

constexpr glm::vec3 Shown{1.0f, 1.0f, 0.0f};

void Hide(Engine::RectTransform* rect) {
    if (rect) rect->GetGameObject().SetLocalScale(glm::vec3(0.0f));
}

void SpringUp(Engine::RectTransform* rect, float seconds) {
    if (rect) Engine::Tweens::Scale(rect->GetGameObject(), Shown, seconds).SetEase(Engine::Ease::Spring);
}

// The star of each slot, in slot order; a slot without a child has no star to show.
std::vector<Engine::GameObject*> Stars(Engine::RectTransform* container) {
    std::vector<Engine::GameObject*> stars;
    if (!container) return stars;
    for (Engine::GameObject* slot : container->GetGameObject().Children()) {
        const std::vector<Engine::GameObject*> children = slot->Children();
        // The null keeps later stars at their slot's index.
        stars.push_back(children.empty() ? nullptr : children.front());
    }
    return stars;
}

} // namespace

void UIAnimator::Awake() {
    if (Engine::RectTransform* ribbon = topRibbon.Get()) ribbonRest = ribbon->anchoredPosition;
}

void UIAnimator::Start() {
    Subscribe(UIManager::onLevelCompleteSet, [this](int starsCount) { StartLevelCompleteAnimation(starsCount); });
}

void UIAnimator::StartLevelCompleteAnimation(int starsCount) {
    // Two runs at once would hide and spring up the same objects against each other.
    if (sequence.IsRunning()) StopRoutine(sequence);
    sequence = StartRoutine(LevelCompleteSequence(starsCount));
}

// With two stars the title starts at about 0.5 s, the stars at 0.8 and 1.0, and the button at 1.2.
Engine::Routine UIAnimator::LevelCompleteSequence(int starsCount) {
    if (Engine::RectTransform* ribbon = topRibbon.Get()) ribbon->anchoredPosition = ribbonRest + glm::vec2(0.0f, RibbonDrop);
    Hide(levelCompleteTextContainer.Get());
    for (Engine::GameObject* star : Stars(starsContainer.Get()))
        if (star) star->SetLocalScale(glm::vec3(0.0f));
    Hide(nextButton.Get());

    if (Engine::RectTransform* ribbon = topRibbon.Get())
        Engine::Tweens::AnchorPos(*ribbon, ribbonRest, RibbonSeconds).SetEase(Engine::Ease::Spring);
    co_await Engine::WaitSeconds{RibbonSeconds};

    SpringUp(levelCompleteTextContainer.Get(), TitleSeconds);
    co_await Engine::WaitSeconds{TitleSeconds};

    // Stars are looked up afresh after every wait: the screen may have changed meanwhile.
    for (int i = 0; i < starsCount; ++i) {
        const std::vector<Engine::GameObject*> stars = Stars(starsContainer.Get());
        // A count above the number of slots ends the loop early, and the button still appears.
        if (static_cast<size_t>(i) >= stars.size()) break;
        if (Engine::GameObject* star = stars[static_cast<size_t>(i)])
            Engine::Tweens::Scale(*star, Shown, StarSeconds).SetEase(Engine::Ease::Spring);
        // A slot without a star still takes its turn.
        co_await Engine::WaitSeconds{StarSeconds};
    }

    SpringUp(nextButton.Get(), ButtonSeconds);
}

} // namespace UISystems
