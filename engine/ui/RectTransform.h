#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Canvas;

// An axis-aligned rectangle in screen pixels: origin bottom-left, y up.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// Places a UI object inside its parent's rectangle. Anchors are fractions of the parent rect;
// when both anchors of an axis coincide the object has a fixed size (sizeDelta), otherwise it
// stretches and sizeDelta is added to the anchored span. anchoredPosition moves the pivot away
// from the anchor reference point. Everything except the final screen rect is in canvas
// reference units, so layouts written for the reference resolution scale to any screen.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // This rectangle in the parent's reference units, relative to the parent's bottom-left
    // corner. Ignores the object's own scale.
    UiRect Rect() const;
    // This rectangle's size in reference units.
    glm::vec2 Size() const { return Rect().Size(); }
    // The final rectangle in screen pixels, after the canvas scale and the local scale of this
    // object and of every UI ancestor.
    UiRect ScreenRect() const;
    glm::vec2 ScreenCenter() const { return ScreenRect().Center(); }

    // The canvas this object belongs to (nearest Canvas on it or above), or null.
    Canvas* GetCanvas() const;

    // Sets a fixed size along each axis while keeping the anchors.
    void SetSize(glm::vec2 size);
    // Anchors both corners at the parent's corners with no margins, filling the parent.
    void Stretch();
};

} // namespace Engine
