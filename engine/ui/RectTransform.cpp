/*
 * Turns anchors, pivot and offsets into rectangles and pixel placements by climbing the parent
 * chain. Placement() goes through PlacementOf, which places the object inside the result of
 * ParentPlacementOf; that asks the nearest ancestor with a rect for its own Placement(), so the
 * recursion ends at a root canvas or at the plain screen. Nothing is cached here, so a query sees
 * the current fields but repeats the climb.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace Engine {

UiRect RectTransform::RectIn(glm::vec2 parentSize) const {
    glm::vec2 anchorLow = parentSize * anchorMin;
    glm::vec2 anchorHigh = parentSize * anchorMax;
    glm::vec2 size = (anchorHigh - anchorLow) + sizeDelta;
    // The pivot picks the reference point between the anchors as well as the point of the rect
    // that lands there. With a parent 200 wide, both anchors and the pivot at 0.5, sizeDelta 100
    // and anchoredPosition 10, pivotAt is 110 and the rect runs from 60 to 160.
    glm::vec2 pivotAt = glm::mix(anchorLow, anchorHigh, pivot) + anchoredPosition;
    glm::vec2 min = pivotAt - size * pivot;
    return {min, min + size};
}

UiRect RectTransform::Rect() const {
    const GameObject& object = GetGameObject();
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRoot()) return {{0, 0}, canvas->Size()};
    return RectIn(ParentPlacementOf(object).size);
}

UiPlacement RectTransform::PlaceIn(const UiPlacement& parent) const {
    UiRect local = RectIn(parent.size);
    glm::vec2 size = local.Size();
    glm::vec2 pivotLocal = local.min + size * pivot;
    // The pivot's pixel is fixed using the parent's scale alone, then the origin is stepped back
    // from it at the object's own scale, so local scale grows the rect around its pivot.
    glm::vec2 pivotPixel = parent.origin + pivotLocal * parent.unitScale;
    glm::vec3 scale = GetGameObject().LocalScale();
    glm::vec2 unitScale = parent.unitScale * glm::vec2(scale.x, scale.y);
    UiPlacement placed;
    placed.unitScale = unitScale;
    placed.size = size;
    placed.origin = pivotPixel - size * pivot * unitScale;
    return placed;
}

UiPlacement RectTransform::ParentPlacementOf(const GameObject& object) {
    for (const GameObject* p = object.Parent(); p; p = p->Parent()) {
        // The root test comes first so that a root canvas wins over a RectTransform on the same
        // object. A nested canvas is not root and falls through to its RectTransform.
        if (auto* canvas = p->GetComponent<Canvas>(); canvas && canvas->IsRoot()) return canvas->Placement();
        if (auto* rect = p->GetComponent<RectTransform>()) return rect->Placement();
    }
    // Not under any canvas: plain screen pixels.
    const World& world = object.GetWorld();
    UiPlacement screen;
    screen.size = {static_cast<float>(world.ScreenWidth()), static_cast<float>(world.ScreenHeight())};
    return screen;
}

UiPlacement RectTransform::PlacementOf(const GameObject& object) {
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRoot()) return canvas->Placement();
    if (auto* rect = object.GetComponent<RectTransform>()) return rect->PlaceIn(ParentPlacementOf(object));
    return ParentPlacementOf(object);
}

UiPlacement RectTransform::Placement() const { return PlacementOf(GetGameObject()); }

void RectTransform::SetScreenPosition(glm::vec2 pixel) {
    UiPlacement parent = ParentPlacementOf(GetGameObject());
    UiPlacement own = PlaceIn(parent);
    glm::vec2 pivotPixel = own.origin + own.size * pivot * own.unitScale;
    // The offset is in pixels and anchoredPosition in parent units, hence the division by the
    // parent's scale. The object's own scale plays no part, as it leaves the pivot in place.
    glm::vec2 delta = pixel - pivotPixel;
    // A parent squashed to nothing on an axis cannot say where its units land; leave that axis.
    if (parent.unitScale.x != 0.0f) anchoredPosition.x += delta.x / parent.unitScale.x;
    if (parent.unitScale.y != 0.0f) anchoredPosition.y += delta.y / parent.unitScale.y;
}

void RectTransform::SetSize(glm::vec2 size) {
    glm::vec2 parentSize = ParentPlacementOf(GetGameObject()).size;
    // Solves the size formula of RectIn for sizeDelta: anchors 0 and 1 in a parent 200 wide with a
    // wanted width of 150 give -50.
    sizeDelta = size - (anchorMax - anchorMin) * parentSize;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Canvas* RectTransform::GetCanvas() const { return Canvas::RootCanvasOf(GetGameObject()); }

} // namespace Engine
