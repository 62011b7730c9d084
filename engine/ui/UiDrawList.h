#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

class World;

// One thing for the renderer to draw, with everything already resolved to screen pixels.
struct UiDrawItem {
    enum class Kind { Image, Text } kind = Kind::Image;
    UiRect rect;            // the element's full screen rect (text is laid out in here)
    glm::vec4 color{1.0f};  // colour, state tint and group alpha combined

    // Images
    SpritePtr sprite;       // null: a plain rectangle of `color`
    ImageType imageType = ImageType::Simple;
    UiRect drawRect;        // the covered part of `rect` (aspect and fill applied)
    UiRect uv{{0, 0}, {1, 1}};
    glm::vec4 border{0.0f}; // nine-slice margins on screen: left, bottom, right, top
    float cornerRadius = 0.0f; // the sprite's rounded corners on screen, scaled like the border

    // Text
    std::vector<TextRun> runs; // colours already carry the tint and the group alpha
    float fontSize = 0.0f;     // line height in pixels
    Alignment alignment = Alignment::TopLeft;
    bool IsBold = false;
};

// Everything the canvases of a world show this frame, back to front: canvases by sortOrder,
// then each canvas in hierarchy order (parents under their children, later siblings on top).
// Elements that cannot be seen (alpha 0, no area, disabled, inactive) are left out.
class UiDrawList {
public:
    static std::vector<UiDrawItem> Collect(World& world);
};

} // namespace Engine
