#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiPlacement.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class Canvas;

// Places a UI object inside its parent's rectangle. Anchors are fractions of the parent rect;
// when both anchors of an axis coincide the object has a fixed size (sizeDelta), otherwise it
// stretches and sizeDelta is added to the anchored span. anchoredPosition moves the pivot away
// from the anchor reference point. Everything except the screen rect is in canvas reference
// units, so a layout written for the reference resolution scales to any screen.
//
// The parent rect is the nearest ancestor with a RectTransform; objects without one in between
// are passed through. With no such ancestor the canvas's rect is used, and the object that
// carries the outermost Canvas always covers the whole screen.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // This rectangle in the parent's reference units, relative to the parent's bottom-left
    // corner. Ignores local scale.
    UiRect Rect() const;
    glm::vec2 Size() const { return Rect().Size(); }

    // The final rectangle in screen pixels: canvas scale, then the local scale of every UI
    // ancestor and of this object (each about its own pivot).
    UiRect ScreenRect() const { return Placement().ScreenRect(); }
    glm::vec2 ScreenCenter() const { return ScreenRect().Center(); }
    UiPlacement Placement() const;

    // Moves the object so its pivot lands on this screen pixel (changes anchoredPosition only).
    void SetScreenPosition(glm::vec2 pixel);
    // Makes the rect this size in reference units without touching its anchors.
    void SetSize(glm::vec2 size);
    // Fills the parent rect: anchors at the parent's corners, no margins.
    void Stretch();

    // The outermost canvas this object belongs to, or null.
    Canvas* GetCanvas() const;

    // Placement of a child of the object whose placement is `parent`.
    UiPlacement PlaceIn(const UiPlacement& parent) const;
    // Placement of any UI object, with or without a RectTransform of its own.
    static UiPlacement PlacementOf(const GameObject& object);

private:
    static UiPlacement ParentPlacementOf(const GameObject& object);
    UiRect RectIn(glm::vec2 parentSize) const;
};

} // namespace Engine
