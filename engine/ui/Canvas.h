#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// One object met while walking a canvas in draw order, with what the walk worked out for it.
struct UiVisit {
    GameObject& object;
    UiPlacement placement;
    float alpha;          // product of every enclosing CanvasGroup's alpha
    bool interactable;    // every enclosing CanvasGroup is interactable
    bool blocksPointer;   // every enclosing CanvasGroup blocks the pointer
};

// The root of a UI tree. Its rectangle is the whole screen; its children are laid out in
// reference units that ScaleFactor turns into pixels, so a screen authored for
// referenceResolution keeps its proportions on other screens. A Canvas below another Canvas
// is only a grouping: it is drawn in its parent's hierarchy order and uses the parent's scale.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    // 0 scales with the width, 1 with the height; between, the two are blended on a
    // logarithmic scale so a screen twice as wide and half as tall keeps scale 1 at 0.5.
    float matchWidthOrHeight = 0.5f;
    // How the reference resolution meets the screen: blended by matchWidthOrHeight, or Expand —
    // the smaller of the two scales, so the whole reference area is on screen whatever its shape
    // and the canvas grows in the other direction.
    enum class ScaleMode { MatchWidthOrHeight, Expand };
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    // Canvases draw in ascending order; equal orders draw in the order they were enabled.
    int sortOrder = 0;

    // Pixels per reference unit on the current screen.
    float ScaleFactor() const;
    // The canvas in reference units: the screen size divided by ScaleFactor.
    glm::vec2 Size() const;
    // The whole screen in pixels.
    UiRect ScreenRect() const;
    UiPlacement Placement() const;

    // Whether no other Canvas sits above this one.
    bool IsRoot() const;
    // The outermost canvas above (or on) the object, or null.
    static Canvas* RootCanvasOf(const GameObject& object);

    // Visits every active object of this canvas (itself first), parents before children,
    // children in sibling order: the order they are drawn in. Subtrees of inactive objects and
    // of disabled nested canvases are skipped.
    void Walk(const std::function<void(const UiVisit&)>& visitor) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
