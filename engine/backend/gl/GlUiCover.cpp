#include "engine/backend/gl/GlUiCover.h"

namespace Engine::Backend {

int GlUiCover::LastCoveringItem(const std::vector<UiDrawItem>& items, int drawableWidth, int drawableHeight) {
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        const UiDrawItem& item = items[static_cast<size_t>(i)];
        // A sprite may have see-through pixels, and rounded corners let the corners show.
        if (item.kind != UiDrawItem::Kind::Image || item.sprite || !(item.color.a >= 1.0f) ||
            item.cornerRadius > 0.0f)
            continue;
        const UiRect& area = item.drawRect;
        if (area.min.x <= 0.0f && area.min.y <= 0.0f && area.max.x >= static_cast<float>(drawableWidth) &&
            area.max.y >= static_cast<float>(drawableHeight))
            return i;
    }
    return -1;
}

} // namespace Engine::Backend
