/*
 * Finds a size and place for the tutorial card that hide as little as possible of what the player
 * needs to see. Place gathers the obstacles in screen pixels, converts them to canvas units, and
 * tries a grid of spots for each card width. Heights come from an estimate of how the labels wrap,
 * so candidates can be compared without touching the labels. The winner is written to the card and
 * its labels by Apply, and the search is skipped while obstacles and screen stay the same.
 */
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
    // Negative on an axis where the rectangles are apart. Both axes are tested because two
    // negatives would multiply to a positive area: -10 by -5 would pass for an overlap of 50.
    const glm::vec2 size = glm::min(a.max, b.max) - glm::max(a.min, b.min);
    return size.x > 0.0f && size.y > 0.0f ? size.x * size.y : 0.0f;
}

// Candidate middles along one axis, `step` apart, keeping a card of `size` `margin` inside
// a span of `span`; the far end is always a candidate, so a card hugging an edge is tried too.
std::vector<float> Spots(float span, float size, float margin, float step) {
    std::vector<float> spots;
    const float low = margin + size * 0.5f;
    const float high = span - margin - size * 0.5f;
    // A card too large for the span gets no spots, so that width drops out of the search.
    if (high < low) return spots;
    // With a span of 1000, size 400, margin 20 and step 24 this runs from 220 to 772, and the far
    // end 780 is added after it.
    for (float at = low; at < high; at += step) spots.push_back(at);
    spots.push_back(high);
    return spots;
}

} // namespace

const std::vector<float>& TutorialCard::Widths() {
    static const std::vector<float> widths{980.0f, 720.0f, 560.0f, 440.0f};
    return widths;
}

// Wraps greedily at spaces. At size 40 a five-letter word takes 112 and a space 12.8, so two such
// words need 236.8 and go onto two lines when the width is 230. A word wider than the line is not
// broken, and an empty text still counts as one line.
int TutorialCard::EstimatedLines(std::string_view text, float fontSize, float width) {
    // The face sets a space at about 0.3 of the size and letters at about 0.45 to 0.5; taken
    // at 0.56, a line is never fuller than it is drawn.
    constexpr float Letter = 0.56f;
    constexpr float Space = 0.32f;
    int lines = 1;
    float line = 0.0f;
    size_t at = 0;
    while (at < text.size()) {
        // Without another space find returns npos, which min turns into the end of the text.
        const size_t end = std::min(text.find(' ', at), text.size());
        float word = 0.0f;
        // Skips UTF-8 continuation bytes, so an accented letter of two bytes counts once.
        for (size_t i = at; i < end; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) word += Letter * fontSize;
        const float needed = line > 0.0f ? line + Space * fontSize + word : word;
        if (line > 0.0f && needed > width) {
            ++lines;
            line = word;
        } else {
            line = needed;
        }
        at = end + 1;
    }
    return lines;
}

TutorialCard::Layout TutorialCard::LayoutFor(float width, const Engine::Text* title, const Engine::Text* body,
                                             const Engine::Text* hint) {
    constexpr float Between = 18.0f; // between two labels
    const float textWidth = width - 2.0f * Margin;
    const auto height = [&](const Engine::Text* label) {
        return label ? float(EstimatedLines(label->PlainText(), label->fontSize, textWidth)) * label->fontSize : 0.0f;
    };
    const float titleHeight = height(title);
    const float bodyHeight = height(body);
    const float hintHeight = height(hint);
    // A missing label has no height, but both gaps around the body remain.
    const float cardHeight = Margin * 0.75f + titleHeight + Between + bodyHeight + Between + hintHeight + Margin * 0.6f;
    Layout layout;
    layout.size = {width, cardHeight};
    // Label positions are measured from the card's middle with y upwards. Title and body are
    // stacked down from this top edge, the hint up from the bottom.
    const float top = cardHeight * 0.5f - Margin * 0.75f;
    layout.titleSize = {textWidth, titleHeight};
    layout.titleY = top - titleHeight * 0.5f;
    layout.bodySize = {textWidth, bodyHeight};
    layout.bodyY = top - titleHeight - Between - bodyHeight * 0.5f;
    layout.hintSize = {textWidth, hintHeight};
    layout.hintY = -cardHeight * 0.5f + Margin * 0.6f + hintHeight * 0.5f;
    return layout;
}

std::vector<Rect> TutorialCard::Obstacles() const {
    Engine::World& world = GetWorld();
    // Stays alive until the function returns, so all the measuring below happens within its
    // lifetime.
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
    // Stored in raw pixels, before the loop below scales and widens the obstacles; otherwise the
    // next comparison would never match.
    placedFor = obstacles;
    placedScreen = screen;

    const float scale = canvas->ScaleFactor();
    if (scale <= 0.0f) return;
    const glm::vec2 span = screen / scale; // the canvas in reference units
    // Widening by Gap makes a card that comes closer than that count as overlapping.
    for (Rect& obstacle : obstacles) {
        obstacle.min = obstacle.min / scale - glm::vec2(Gap);
        obstacle.max = obstacle.max / scale + glm::vec2(Gap);
    }
    const glm::vec2 home(span.x * 0.5f, IsHomeAtTop ? span.y - homeDistance : homeDistance);
    constexpr float Step = 24.0f;

    // The widest card that overlaps nothing, nearest its home; failing that, the card and spot
    // that hide the least.
    std::vector<Layout> layouts;
    for (float width : Widths()) layouts.push_back(LayoutFor(width, title.Get(), body.Get(), hint.Get()));
    std::optional<std::pair<size_t, glm::vec2>> best;
    float bestHidden = 0.0f;
    float bestDistance = 0.0f;
    for (size_t l = 0; l < layouts.size(); ++l) {
        const glm::vec2 size = layouts[l].size;
        for (float y : Spots(span.y, size.y, Gap, Step))
            for (float x : Spots(span.x, size.x, Gap, Step)) {
                const Rect card{glm::vec2(x, y) - size * 0.5f, glm::vec2(x, y) + size * 0.5f};
                float hidden = 0.0f;
                for (const Rect& obstacle : obstacles) hidden += OverlapArea(card, obstacle);
                const float distance = glm::distance(glm::vec2(x, y), home);
                // Hiding less wins at any width. On a tie, distance decides only between spots of
                // the same width, so a narrower card can't displace an equally good wider one just
                // by being nearer home.
                const bool isBetter = !best || hidden < bestHidden ||
                                      (hidden == bestHidden && l == best->first && distance < bestDistance);
                if (isBetter) {
                    best = std::pair{l, glm::vec2(x, y)};
                    bestHidden = hidden;
                    bestDistance = distance;
                }
            }
        // Checked after a whole width has been scanned, so the nearest free spot of that width is
        // found. This relies on Widths running from widest to narrowest.
        if (best && bestHidden <= 0.0f) break;
    }
    // Empty when no width fits the canvas; the card then keeps its size and place.
    if (best) {
        layoutIndex = best->first;
        // The spot goes back to screen pixels, while the layout's sizes stay in canvas units.
        Apply(layouts[best->first], best->second * scale);
    }
}

void TutorialCard::Apply(const Layout& layout, glm::vec2 centre) {
    // Not tested for null, as Place gets here only after finding a canvas through this same
    // transform.
    auto* rect = GetComponent<Engine::RectTransform>();
    rect->SetSize(layout.size);
    rect->SetScreenPosition(centre);
    const auto put = [](const Engine::Ref<Engine::Text>& label, glm::vec2 size, float y) {
        auto* labelRect = label ? label->GetComponent<Engine::RectTransform>() : nullptr;
        if (!labelRect) return;
        labelRect->SetSize(size);
        labelRect->anchoredPosition = {0.0f, y};
    };
    put(title, layout.titleSize, layout.titleY);
    put(body, layout.bodySize, layout.bodyY);
    put(hint, layout.hintSize, layout.hintY);
}

} // namespace Sortwell
