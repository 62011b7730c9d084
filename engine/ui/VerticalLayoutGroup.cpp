/*
 * Stacks child rects downwards by rewriting their anchors, sizes and positions. Layout needs two
 * passes: the first pins the children and adds up their heights, and the second places them,
 * because alignment depends on the total. Enabling and disabling the component adds it to and
 * removes it from the LayoutSystem.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void VerticalLayoutGroup::Layout() {
    auto* own = GetComponent<RectTransform>();
    if (!own) return;
    glm::vec2 size = own->Size();
    float innerWidth = size.x - padding.left - padding.right;
    float innerHeight = size.y - padding.top - padding.bottom;

    std::vector<RectTransform*> items;
    GameObject& object = GetGameObject();
    for (int i = 0; i < object.ChildCount(); ++i) {
        GameObject* child = object.GetChild(i);
        if (!child->IsActiveSelf()) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) items.push_back(rect);
    }
    if (items.empty()) return;

    // Fix each child to the top-left corner with its current size before measuring, so a child
    // authored as stretching keeps the size it had.
    float total = 0.0f;
    for (RectTransform* rect : items) {
        // Must be read before the anchors change: a child stretched over a height of 200 with
        // sizeDelta 0 measures 200 now but 0 once pinned.
        glm::vec2 childSize = rect->Size();
        if (controlsChildWidth) childSize.x = innerWidth;
        rect->anchorMin = {0.0f, 1.0f};
        rect->anchorMax = {0.0f, 1.0f};
        rect->sizeDelta = childSize;
        total += childSize.y;
    }
    // Gaps lie only between children. The early return on an empty list keeps size() - 1 from
    // wrapping.
    total += spacing * static_cast<float>(items.size() - 1);

    float top = padding.top + (innerHeight - total) * AlignmentFromTop(childAlignment);
    for (RectTransform* rect : items) {
        // With both anchors on one point, sizeDelta is the full size. As y points up, offsets
        // below the corner are negative: top 10, height 40 and pivot 0.5 put the pivot at -30.
        glm::vec2 childSize = rect->sizeDelta;
        float left = padding.left + (innerWidth - childSize.x) * AlignmentX(childAlignment);
        // anchoredPosition places the pivot; the anchor is the group's top-left corner.
        rect->anchoredPosition = {left + childSize.x * rect->pivot.x, -top - childSize.y * (1.0f - rect->pivot.y)};
        top += childSize.y + spacing;
    }
}

void VerticalLayoutGroup::OnEnable() { GetWorld().Service<LayoutSystem>().Add(*this); }

void VerticalLayoutGroup::OnDisable() {
    if (auto* layouts = GetWorld().FindService<LayoutSystem>()) layouts->Remove(*this);
}

} // namespace Engine
