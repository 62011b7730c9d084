#include "engine/render/Sprite.h"

namespace Engine {

const std::vector<std::uint8_t>& Sprite::Pixels() const {
    if (pixels.empty() && painter) pixels = painter();
    return pixels;
}

void Sprite::ReleasePaintedPixels() const {
    if (!painter) return;
    // swap, not clear: clear keeps the capacity, and the memory is the point.
    std::vector<std::uint8_t>().swap(pixels);
}

} // namespace Engine
