#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A 2D picture for UI images: RGBA8 pixels, rows from the top. Shared between images.
// `border` is the nine-slice margin in pixels (left, bottom, right, top); zero for none.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4, may be empty for a solid sprite
    float border[4] = {0, 0, 0, 0};
    // A rounded rectangle drawn by the renderer itself instead of pixels (radius in pixels).
    float cornerRadius = 0;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace Engine
