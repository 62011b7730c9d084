/*
 * Uploads a sprite as level 0 of a texture and then builds every smaller level on the CPU, each
 * one halved from the level before it. HalveLevel averages blocks of 2x2 texels, weighting colour
 * by alpha, and Upload repeats it until both sides are 1. The calls in Upload act on whichever
 * texture is bound, so the new one stays bound until its filters and wrap are set.
 */
#include "engine/backend/gl/GlSpriteTexture.h"

#include <algorithm>

namespace Engine::Backend {

std::vector<std::uint8_t> GlSpriteTexture::HalveLevel(const std::vector<std::uint8_t>& pixels, int width, int height) {
    const int halfWidth = std::max(1, width / 2);
    const int halfHeight = std::max(1, height / 2);
    std::vector<std::uint8_t> half(static_cast<size_t>(halfWidth) * static_cast<size_t>(halfHeight) * 4);
    auto at = [&](int x, int y) {
        // The clamp matters once a side is down to 1: x = 1 is asked for and column 0 is read
        // again, so a 4x1 level still averages four texels.
        return &pixels[(static_cast<size_t>(std::min(y, height - 1)) * static_cast<size_t>(width) +
                        static_cast<size_t>(std::min(x, width - 1))) * 4];
    };
    for (int y = 0; y < halfHeight; ++y) {
        for (int x = 0; x < halfWidth; ++x) {
            const std::uint8_t* texels[4] = {at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1),
                                             at(2 * x + 1, 2 * y + 1)};
            // Colour weighted by coverage, so a transparent neighbour's colour does not bleed
            // into the edge of a picture as a dark fringe.
            unsigned alpha = 0;
            // The largest sum is 4 * 255 * 255 = 260100, well within an unsigned.
            unsigned colour[3] = {0, 0, 0};
            for (const std::uint8_t* t : texels) {
                alpha += t[3];
                for (int c = 0; c < 3; ++c) colour[c] += static_cast<unsigned>(t[c]) * t[3];
            }
            std::uint8_t* out = &half[(static_cast<size_t>(y) * static_cast<size_t>(halfWidth) + static_cast<size_t>(x)) * 4];
            for (int c = 0; c < 3; ++c) {
                unsigned plain = 0;
                for (const std::uint8_t* t : texels) plain += t[c];
                // One opaque texel of red 200 beside three clear ones gives (51000 + 127) / 255 =
                // 200, not a darkened 50. When all four are clear there is no weight to divide by,
                // so the plain rounded mean is used.
                out[c] = static_cast<std::uint8_t>(alpha ? (colour[c] + alpha / 2) / alpha : (plain + 2) / 4);
            }
            out[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
        }
    }
    return half;
}

GlName GlSpriteTexture::Upload(const Sprite& sprite, GLint wrap) {
    GlName texture = GlName::Make(GlName::Kind::Texture);
    glBindTexture(GL_TEXTURE_2D, texture.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::vector<std::uint8_t>& pixels = sprite.Pixels();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.width, sprite.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The smaller levels are made here rather than by glGenerateMipmap: the software driver
    // stalls the frame for 70 ms and more the first time it builds them.
    int width = sprite.width;
    int height = sprite.height;
    std::vector<std::uint8_t> level;
    const std::vector<std::uint8_t>* above = &pixels;
    // A 5x3 sprite gets levels of 2x1 and 1x1. The chain has to reach 1x1, since a mipmapping
    // filter on an incomplete texture does not sample the picture.
    for (GLint index = 1; width > 1 || height > 1; ++index) {
        // From the second pass on, above points at level itself; the halved copy is finished
        // before the assignment replaces what it was read from.
        level = HalveLevel(*above, width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        above = &level;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

} // namespace Engine::Backend
