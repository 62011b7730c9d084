#include "content/TutorialPointer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Sortwell {

namespace {
constexpr double TwoPi = 6.283185307179586;
}

void TutorialPointer::Awake() {
    if (auto* rect = GetComponent<Engine::RectTransform>()) builtPosition = rect->anchoredPosition;
    builtScale = GetGameObject().LocalScale();
}

void TutorialPointer::OnEnable() {
    // Every showing starts the beat from rest, so the mark first appears right on its target.
    shownAt = GetWorld().GetTime().RealTime();
    Follow();
}

void TutorialPointer::Follow() {
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) return;
    // 0 at rest, 1 at the far end of the nudge. Real time: the beat is the same at any game speed.
    const double phase = (GetWorld().GetTime().RealTime() - shownAt) / static_cast<double>(period > 0.0f ? period : 1.0f);
    const float beat = static_cast<float>(0.5 - 0.5 * std::cos(TwoPi * phase));
    GetGameObject().SetLocalScale(builtScale * (1.0f + swell * beat));

    const std::optional<glm::vec2> pixel = target ? target(GetWorld()) : std::nullopt;
    const Engine::Canvas* canvas = rect->GetCanvas();
    if (!pixel || !canvas) {
        rect->anchoredPosition = builtPosition + nudge * beat;
        return;
    }
    rect->SetScreenPosition(*pixel + (offset + nudge * beat) * canvas->ScaleFactor());
}

} // namespace Sortwell
