#pragma once
#include <cstdint>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/backend/gl/GlName.h"
#include "engine/render/Sprite.h"

namespace Engine::Backend {

// Turns a sprite's RGBA8 pixels (rows from the top, painted now if need be) into a mipmapped, linearly filtered texture.
// Pictures are often drawn smaller than they are; the mipmaps keep them from shimmering.
class GlSpriteTexture {
public:
    // The sprite must hold width * height * 4 bytes. `wrap` is GL_REPEAT or GL_CLAMP_TO_EDGE.
    // Leaves no texture bound and the unpack alignment at its default.
    static GlName Upload(const Sprite& sprite, GLint wrap);
    // The next mip level down of RGBA8 pixels: half each side (at least 1), each texel the
    // coverage-weighted mean of the 2x2 above it (the last row or column repeats at odd sizes).
    static std::vector<std::uint8_t> HalveLevel(const std::vector<std::uint8_t>& pixels, int width, int height);
};

} // namespace Engine::Backend
