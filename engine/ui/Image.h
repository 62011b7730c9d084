#pragma once
#include <glm/glm.hpp>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

enum class ImageType {
    Simple, // the sprite stretched over the rect
    Sliced, // nine-slice: the sprite's border keeps its size, the middle stretches
    Filled, // only a fraction of the sprite shows, as for a progress bar
};

enum class FillMethod {
    Horizontal, // grows from the left edge (from the right with fillFromEnd)
    Vertical,   // grows from the bottom edge (from the top with fillFromEnd)
};

// A sprite (or, without one, a plain rectangle of `color`) on a canvas.
class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    // Shrinks the drawn picture to the sprite's proportions inside the rect, placed by the pivot.
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillFromEnd = false;
    // Fraction shown by a Filled image, 0 to 1.
    float fillAmount = 1.0f;

    // What actually gets drawn for a given screen rect: the part of the rect covered and the
    // part of the sprite shown there (texture coordinates 0..1, origin bottom-left).
    struct DrawArea {
        UiRect rect;
        UiRect uv{{0, 0}, {1, 1}};
    };
    DrawArea AreaFor(const UiRect& screenRect, glm::vec2 pivot) const;
};

} // namespace Engine
