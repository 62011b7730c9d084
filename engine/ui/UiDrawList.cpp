/*
 * Flattens the canvases of a world into one list of images and texts measured in pixels. Collect
 * takes the canvases from the EventSystem, so a world without one yields an empty list, and walks
 * each of them, handing graphics to AddImage or AddText together with the visit's placement and
 * alpha. The order of the list is the drawing order, so items are appended as they are met and
 * must not be regrouped.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

namespace {

void AddImage(std::vector<UiDrawItem>& items, const Image& image, const UiVisit& visit, glm::vec4 color) {
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Image;
    item.rect = visit.placement.ScreenRect();
    item.color = color;
    item.sprite = image.sprite;
    item.imageType = image.type;
    glm::vec2 pivot{0.5f, 0.5f};
    if (auto* rect = image.GetRectTransform()) pivot = rect->pivot;
    Image::DrawArea area = image.AreaFor(item.rect, pivot);
    if (!area.rect.HasArea()) return;
    item.drawRect = area.rect;
    item.uv = area.uv;
    if (image.sprite && image.sprite->cornerRadius > 0) {
        // A mirrored object has a negative unit scale, but lengths must stay positive. Using the
        // smaller axis keeps corners circular under uneven scaling: radius 10 at scale 2 by 3
        // becomes 20.
        glm::vec2 scale = glm::abs(visit.placement.unitScale);
        item.cornerRadius = image.sprite->cornerRadius * std::min(scale.x, scale.y);
    }
    if (image.type == ImageType::Sliced && image.sprite) {
        glm::vec2 scale = glm::abs(visit.placement.unitScale);
        const float* b = image.sprite->border;
        // Entries 0 and 2 are horizontal margins and follow the x scale; 1 and 3 are vertical and
        // follow y.
        item.border = {b[0] * scale.x, b[1] * scale.y, b[2] * scale.x, b[3] * scale.y};
    }
    items.push_back(std::move(item));
}

void AddText(std::vector<UiDrawItem>& items, const Text& text, const UiVisit& visit, glm::vec4 tint) {
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Text;
    item.rect = visit.placement.ScreenRect();
    glm::vec4 color = text.color * tint;
    color.a *= visit.alpha;
    item.color = color;
    // Only the vertical scale counts, since the size is a line height: 36 units at 0.5 pixels per
    // unit give 18.
    item.fontSize = text.fontSize * std::abs(visit.placement.unitScale.y);
    item.alignment = text.alignment;
    item.IsBold = text.IsBold;
    for (TextRun& run : text.Runs()) {
        // Runs() has already worked in the label's colour and alpha. Multiplying by item.color
        // instead would apply them twice.
        run.color *= tint;
        run.color.a *= visit.alpha;
        if (run.color.a > 0.0f) item.runs.push_back(std::move(run));
    }
    // Covers empty labels as well as those whose runs were all transparent.
    if (item.runs.empty() || item.fontSize <= 0.0f) return;
    items.push_back(std::move(item));
}

} // namespace

std::vector<UiDrawItem> UiDrawList::Collect(World& world) {
    std::vector<UiDrawItem> items;
    auto* events = world.FindService<EventSystem>();
    if (!events) return items;
    for (Canvas* canvas : events->Canvases()) {
        canvas->Walk([&](const UiVisit& visit) {
            // Leaves this visit only; the walk itself goes on.
            if (visit.alpha <= 0.0f) return;
            for (auto& component : visit.object.Components()) {
                auto* graphic = dynamic_cast<Graphic*>(component.get());
                if (!graphic || !graphic->IsActiveAndEnabled()) continue;
                if (auto* text = dynamic_cast<Text*>(graphic)) {
                    AddText(items, *text, visit, graphic->stateTint);
                } else if (auto* image = dynamic_cast<Image*>(graphic)) {
                    glm::vec4 color = image->color * image->stateTint;
                    color.a *= visit.alpha;
                    // An image has a single colour, so it can be dropped here. The runs of a text
                    // can differ in alpha, so AddText tests them one by one.
                    if (color.a > 0.0f) AddImage(items, *image, visit, color);
                }
            }
        });
    }
    return items;
}

} // namespace Engine
