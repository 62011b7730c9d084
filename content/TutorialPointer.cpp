/*
 * Puts a mark on the pixel its target function returns and swings it through a cosine beat of
 * nudge and swell. Follow drives this: it scales the object, has ChoosePose compare how far the
 * poses' sweeps reach off the screen, wears the winner, then turns the pixel into a position.
 * ChoosePose asks for the pixel under a SettledCamera, while Follow and Sweep ask again without
 * one. Awake has to record the built position and scale first, because the beat is applied on top
 * of them.
 */
#include "content/TutorialPointer.h"

#include <algorithm>
#include <cmath>

#include "content/SettledCamera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace Sortwell {

namespace {
constexpr double TwoPi = 6.283185307179586;

// How much of a rect lies outside the screen, in square pixels.
float AreaOffScreen(const Engine::UiRect& rect, glm::vec2 screen) {
    // Clamping both corners makes a rect wholly outside collapse to no inside area. On a 1000
    // pixel wide screen, a rect from 900 to 1100 and 100 high has 20000 in total and 10000 inside,
    // so 10000 is off.
    const glm::vec2 inMin = glm::clamp(rect.min, glm::vec2(0.0f), screen);
    const glm::vec2 inMax = glm::clamp(rect.max, glm::vec2(0.0f), screen);
    const glm::vec2 inside = glm::max(inMax - inMin, glm::vec2(0.0f));
    const glm::vec2 size = rect.Size();
    return size.x * size.y - inside.x * inside.y;
}
} // namespace

void TutorialPointer::Awake() {
    if (auto* rect = GetComponent<Engine::RectTransform>()) builtPosition = rect->anchoredPosition;
    builtScale = GetGameObject().LocalScale();
}

void TutorialPointer::OnEnable() {
    // Every showing starts the beat from rest, so the mark first appears right on its target.
    shownAt = GetWorld().GetTime().RealTime();
    Follow();
}

std::optional<Engine::UiRect> TutorialPointer::SweepOf(const Pose& pose, glm::vec2 pixel) const {
    const auto* rect = GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return std::nullopt;
    const float scale = canvas->ScaleFactor();
    const glm::vec2 size = (poses.empty() ? rect->Size() : pose.size) * scale * builtScale.x * (1.0f + swell);
    const glm::vec2 pivot = poses.empty() ? rect->pivot : pose.pivot;
    const glm::vec2 rest = pixel + pose.offset * scale - size * pivot;
    // The motion is a straight line, so its two ends bound it. Both ends use the fully swollen
    // size, which makes the result cover the smaller moments as well.
    const glm::vec2 far = rest + pose.nudge * scale;
    return Engine::UiRect{glm::min(rest, far), glm::max(rest, far) + size};
}

std::optional<Engine::UiRect> TutorialPointer::Sweep() const {
    const std::optional<glm::vec2> pixel = target ? target(GetWorld()) : std::nullopt;
    if (!pixel) return std::nullopt;
    // The clamp keeps the index valid if poses were removed since the last Follow.
    return SweepOf(poses.empty() ? Pose{} : poses[std::min(poseIndex, poses.size() - 1)], *pixel);
}

size_t TutorialPointer::ChoosePose() {
    Engine::World& world = GetWorld();
    // Chosen for the view the camera settles on, so the hand does not turn while it tweens.
    const SettledCamera settled(world);
    const std::optional<glm::vec2> pixel = target ? target(world) : std::nullopt;
    if (!pixel) return poseIndex;
    const glm::vec2 screen(float(world.ScreenWidth()), float(world.ScreenHeight()));
    size_t best = poseIndex;
    float bestOff = -1.0f;
    for (size_t i = 0; i < poses.size(); ++i) {
        const std::optional<Engine::UiRect> sweep = SweepOf(poses[i], *pixel);
        if (!sweep) continue;
        const float off = AreaOffScreen(*sweep, screen);
        // A negative bestOff means nothing has been measured yet. The strict comparison lets the
        // earlier, preferred pose win a tie.
        if (bestOff < 0.0f || off < bestOff) {
            best = i;
            bestOff = off;
        }
        if (off <= 0.0f) break;
    }
    return best;
}

void TutorialPointer::Wear(const Pose& pose) {
    auto* rect = GetComponent<Engine::RectTransform>();
    rect->pivot = pose.pivot;
    rect->SetSize(pose.size);
    if (pose.sprite)
        if (auto* image = GetComponent<Engine::Image>()) image->sprite = pose.sprite;
}

void TutorialPointer::Follow() {
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) return;
    // 0 at rest, 1 at the far end of the nudge. Real time: the beat is the same at any game speed.
    const double phase = (GetWorld().GetTime().RealTime() - shownAt) / static_cast<double>(period > 0.0f ? period : 1.0f);
    // With a period of 0.9, 0.45 seconds give phase 0.5 and beat 1; at 0.9 seconds the beat is
    // back to 0.
    const float beat = static_cast<float>(0.5 - 0.5 * std::cos(TwoPi * phase));
    GetGameObject().SetLocalScale(builtScale * (1.0f + swell * beat));

    if (!poses.empty()) {
        poseIndex = ChoosePose();
        Wear(poses[poseIndex]);
    }
    const Pose pose = poses.empty() ? Pose{} : poses[poseIndex];
    const std::optional<glm::vec2> pixel = target ? target(GetWorld()) : std::nullopt;
    const Engine::Canvas* canvas = rect->GetCanvas();
    if (!pixel || !canvas) {
        // anchoredPosition is in reference units, so the nudge goes in unscaled here, unlike the
        // pixel position below.
        rect->anchoredPosition = builtPosition + pose.nudge * beat;
        return;
    }
    rect->SetScreenPosition(*pixel + (pose.offset + pose.nudge * beat) * canvas->ScaleFactor());
}

} // namespace Sortwell
