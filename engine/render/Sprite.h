#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A 2D picture for UI images: RGBA8 pixels, rows from the top. Shared between images.
// `border` is the nine-slice margin in pixels (left, bottom, right, top); zero for none.
//
// A picture drawn in code may come with a painter instead of pixels: the pixels are then made
// the first time a back end uploads the picture, and given back once it holds its own copy,
// so a picture never shown (a shop never opened, any headless run) never costs its pixels.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    // width * height * 4, may be empty for a solid sprite or for a painted one not made yet.
    mutable std::vector<std::uint8_t> pixels;
    float border[4] = {0, 0, 0, 0};
    // A rounded rectangle drawn by the renderer itself instead of pixels (radius in pixels).
    float cornerRadius = 0;
    // Returns the width * height * 4 pixels; set: painted on first use.
    std::function<std::vector<std::uint8_t>()> painter;

    // Whether there are pixels to draw, made or still to be painted.
    bool HasPicture() const { return !pixels.empty() || painter; }
    // The pixels, painted now if need be. Main loop only.
    const std::vector<std::uint8_t>& Pixels() const;
    // Frees pixels the painter can make again (a back end calls it after its upload); pixels
    // given without a painter stay.
    void ReleasePaintedPixels() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace Engine
