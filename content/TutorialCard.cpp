#include "content/TutorialCard.h"

#include <algorithm>
#include <cmath>

#include "content/BoardLayoutReport.h"
#include "content/SettledCamera.h"
#include "content/TutorialPointer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/board/SortwellGameManager.h"
#include "game/board/WaitingSlot.h"

namespace Sortwell {

namespace {

using Rect = Engine::UiRect;

float OverlapArea(const Rect& a, const Rect& b) {
    const glm::vec2 size = glm::min(a.max, b.max) - glm::max(a.min, b.min);
    return size.x > 0.0f && size.y > 0.0f ? size.x * size.y : 0.0f;
}

// Candidate middles along one axis, `step` apart, keeping a card of `size` `margin` inside
// a span of `span`; the far end is always a candidate, so a card hugging an edge is tried too.
std::vector<float> Spots(float span, float size, float margin, float step) {
    std::vector<float> spots;
    const float low = margin + size * 0.5f;
    const float high = span - margin - size * 0.5f;
    if (high < low) return spots;
    for (float at = low; at < high; at += step) spots.push_back(at);
    spots.push_back(high);
    return spots;
}

} // namespace

const std::vector<TutorialCard::Layout>& TutorialCard::Layouts() {
    // The body's box stands well inside the card: a wrapped line may run a little past it.
    static const std::vector<Layout> layouts{
        {{980.0f, 360.0f}, {900.0f, 90.0f}, 110.0f, {880.0f, 170.0f}, -8.0f, {900.0f, 60.0f}, -132.0f},
        {{720.0f, 480.0f}, {660.0f, 90.0f}, 170.0f, {600.0f, 250.0f}, 10.0f, {660.0f, 60.0f}, -192.0f},
        {{460.0f, 780.0f}, {420.0f, 150.0f}, 290.0f, {360.0f, 420.0f}, -10.0f, {420.0f, 50.0f}, -340.0f},
    };
    return layouts;
}

std::vector<Rect> TutorialCard::Obstacles() const {
    Engine::World& world = GetWorld();
    const SettledCamera settled(world);
    std::vector<Rect> rects;
    const BoardLayoutReport report = BoardLayoutReport::Measure(world);
    rects = report.BoardRects();
    const Engine::Camera* camera = Engine::Camera::Main(world);
    if (const SortwellGameManager* manager = SortwellGameManager::instance.Get(); manager && camera)
        for (const Engine::Ref<WaitingSlot>& slot : manager->waitingSlots)
            if (slot)
                if (auto rect = BoardLayoutReport::DrawnBounds(slot->GetGameObject(), *camera)) rects.push_back(*rect);
    for (const Engine::Ref<TutorialPointer>& mark : marks)
        if (mark && mark->GetGameObject().IsActiveInHierarchy())
            if (auto sweep = mark->Sweep()) rects.push_back(*sweep);
    return rects;
}

void TutorialCard::Place() {
    auto* rect = GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return;
    const Engine::World& world = GetWorld();
    const glm::vec2 screen(float(world.ScreenWidth()), float(world.ScreenHeight()));
    std::vector<Rect> obstacles = Obstacles();
    // Nothing has moved since the card was placed: it stays.
    if (placedScreen && *placedScreen == screen && obstacles == placedFor) return;
    placedFor = obstacles;
    placedScreen = screen;

    const float scale = canvas->ScaleFactor();
    if (scale <= 0.0f) return;
    const glm::vec2 span = screen / scale; // the canvas in reference units
    for (Rect& obstacle : obstacles) {
        obstacle.min = obstacle.min / scale - glm::vec2(Gap);
        obstacle.max = obstacle.max / scale + glm::vec2(Gap);
    }
    const glm::vec2 home(span.x * 0.5f, IsHomeAtTop ? span.y - homeDistance : homeDistance);
    constexpr float Step = 24.0f;

    // The widest card that overlaps nothing, nearest its home; failing that, the card and spot
    // that hide the least.
    std::optional<std::pair<size_t, glm::vec2>> best;
    float bestHidden = 0.0f;
    float bestDistance = 0.0f;
    for (size_t l = 0; l < Layouts().size(); ++l) {
        const glm::vec2 size = Layouts()[l].size;
        for (float y : Spots(span.y, size.y, Gap, Step))
            for (float x : Spots(span.x, size.x, Gap, Step)) {
                const Rect card{glm::vec2(x, y) - size * 0.5f, glm::vec2(x, y) + size * 0.5f};
                float hidden = 0.0f;
                for (const Rect& obstacle : obstacles) hidden += OverlapArea(card, obstacle);
                const float distance = glm::distance(glm::vec2(x, y), home);
                const bool isBetter = !best || hidden < bestHidden ||
                                      (hidden == bestHidden && l == best->first && distance < bestDistance);
                if (isBetter) {
                    best = std::pair{l, glm::vec2(x, y)};
                    bestHidden = hidden;
                    bestDistance = distance;
                }
            }
        if (best && bestHidden <= 0.0f) break;
    }
    if (best) Apply(best->first, best->second * scale);
}

void TutorialCard::Apply(size_t layout, glm::vec2 centre) {
    const Layout& shape = Layouts()[layout];
    layoutIndex = layout;
    auto* rect = GetComponent<Engine::RectTransform>();
    rect->SetSize(shape.size);
    rect->SetScreenPosition(centre);
    const auto put = [](const Engine::Ref<Engine::RectTransform>& label, glm::vec2 size, float y) {
        if (!label) return;
        label->SetSize(size);
        label->anchoredPosition = {0.0f, y};
    };
    put(title, shape.titleSize, shape.titleY);
    put(body, shape.bodySize, shape.bodyY);
    put(hint, shape.hintSize, shape.hintY);
}

} // namespace Sortwell
