#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Alignment.h"

namespace Engine {

// Inner margins of a layout group, in reference units.
struct UiPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Stacks the active children that have a RectTransform from top to bottom inside this
// object's rect, each keeping its own height. The layout runs every frame in the Late phase,
// after the frame's changes, and on demand through Layout(). Children are anchored at the
// group's top-left corner; their anchoredPosition and (with controlsChildWidth) their width
// belong to the group from then on.
class VerticalLayoutGroup : public Component {
public:
    float spacing = 0.0f;
    UiPadding padding;
    // Where the stack sits when it is smaller than the group, and where narrower children sit.
    Alignment childAlignment = Alignment::TopLeft;
    // Gives every child the group's inner width.
    bool controlsChildWidth = false;

    void Layout();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
