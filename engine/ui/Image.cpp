/*
 * Works out which pixels an image covers and which part of its sprite they show. The aspect fit
 * shrinks the rect first; a fill then cuts the rect and the texture coordinates by the same
 * fraction, so the picture is cropped, not squeezed.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Image::DrawArea Image::AreaFor(const UiRect& screenRect, glm::vec2 pivot) const {
    DrawArea area;
    area.rect = screenRect;
    if (preserveAspect && sprite && sprite->width > 0 && sprite->height > 0) {
        glm::vec2 size = screenRect.Size();
        float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        glm::vec2 fitted = size;
        // A square sprite in a 200 by 100 rect: 200 > 100 * 1, so the width becomes 100.
        if (size.x > size.y * aspect) fitted.x = size.y * aspect;
        else fitted.y = size.x / aspect;
        // The spare room is shared out by the pivot, so a left-pivoted icon hugs the left edge.
        glm::vec2 min = screenRect.min + (size - fitted) * pivot;
        area.rect = {min, min + fitted};
    }
    if (type == ImageType::Filled) {
        // The finite test comes first because clamp would let a NaN through.
        float amount = std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        float lo = area.rect.min[axis];
        float hi = area.rect.max[axis];
        float cut = (hi - lo) * amount;
        if (fillFromEnd) {
            // With amount 0.25, a span of 0 to 100 keeps 75 to 100 and shows texture coordinates
            // 0.75 to 1.
            area.rect.min[axis] = hi - cut;
            area.uv.min[axis] = 1.0f - amount;
        } else {
            area.rect.max[axis] = lo + cut;
            area.uv.max[axis] = amount;
        }
    }
    return area;
}

} // namespace Engine
