#include "engine/backend/gl/GlKeptPicture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include <glm/gtc/type_ptr.hpp>

namespace Engine::Backend {

namespace {

// Rectangles of the kept picture copied back, up to this many a call: each comes from its
// own six vertices, so no vertex buffer is needed.
constexpr int PictureRectsPerCall = 32;

const char* const PictureVertexSource = R"(#version 300 es
uniform vec4 uRects[32];
void main() {
    vec4 r = uRects[gl_VertexID / 6];
    int k = gl_VertexID % 6;
    vec2 corner = vec2(k == 1 || k == 2 || k == 4 ? 1.0 : 0.0, k == 2 || k == 4 || k == 5 ? 1.0 : 0.0);
    gl_Position = vec4(mix(r.xy, r.zw, corner) * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const PictureFragmentSource = R"(#version 300 es
precision mediump float;
uniform sampler2D uPicture;
// Where the texture's first texel lies in the picture.
uniform ivec2 uOrigin;
out vec4 fragColor;
void main() { fragColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy) - uOrigin, 0); }
)";

} // namespace

bool GlKeptPicture::Initialize(std::string& error) {
    _isKept = false;
    if (!shader.Build("scene kept picture", PictureVertexSource, PictureFragmentSource, error)) return false;
    rectsUniform = shader.Uniform("uRects");
    textureUniform = shader.Uniform("uPicture");
    originUniform = shader.Uniform("uOrigin");
    if (!emptyArray) emptyArray = GlName::Make(GlName::Kind::VertexArray);
    return true;
}

void GlKeptPicture::Keep(GLuint target, int width, int height) {
    _isKept = false;
    keptWidth = width;
    keptHeight = height;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    if (sampleBuffers == 0) {
        // Only the part that is not plain is copied: the texture is as small as the rectangle
        // round the rectangles drawn back, often a fraction of the screen.
        FindPlainTiles(width, height);
        int x0 = width, y0 = height, x1 = 0, y1 = 0;
        for (const PixelRect& r : rects) {
            x0 = std::min(x0, r.x);
            y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.width);
            y1 = std::max(y1, r.y + r.height);
        }
        if (rects.empty()) x0 = y0 = x1 = y1 = 0;
        if (!CopyIntoTexture(target, x0, y0, x1 - x0, y1 - y0)) return;
    } else {
        // A multisampled picture is copied whole (a copy out of one keeps its place), and read
        // back from the copy, which is resolved.
        if (!CopyIntoTexture(target, 0, 0, width, height)) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Get());
        FindPlainTiles(width, height);
    }
    _isKept = true;
}

bool GlKeptPicture::CopyIntoTexture(GLuint target, int x, int y, int width, int height) {
    origin = glm::ivec2(x, y);
    if (width <= 0 || height <= 0) return true; // all of it comes back by the clear
    if (!texture || textureWidth != width || textureHeight != height) {
        if (!texture) texture = GlName::Make(GlName::Kind::Texture);
        glBindTexture(GL_TEXTURE_2D, texture.Get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        if (!framebuffer) framebuffer = GlName::Make(GlName::Kind::Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer.Get());
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.Get(), 0);
        textureWidth = width;
        textureHeight = height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer.Get());
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    return true;
}

void GlKeptPicture::WarmUp(GLuint target) {
    // One pixel copied into the texture and read back, and the program drawn over no area.
    CopyIntoTexture(target, 0, 0, 1, 1);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Get());
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    Forget();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    DrawRects({glm::vec4(0.0f)});
}

void GlKeptPicture::FindPlainTiles(int width, int height) {
#if defined(__EMSCRIPTEN__)
    // A browser's read-back waits for the GPU process to finish the frame so far: a stall of
    // tens of milliseconds each time a board comes to rest (the frames over 50 ms of play). One
    // draw of the whole picture costs less there than the clear saves.
    rects.assign(1, PixelRect{0, 0, width, height});
    HasPlainColor = false;
    return;
#endif
    constexpr int Tile = 32;
    // Read one row of tiles at a time: a strip instead of the whole picture held at once.
    std::vector<std::uint32_t> strip(static_cast<size_t>(width) * Tile);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const int columns = (width + Tile - 1) / Tile;
    const int rows = (height + Tile - 1) / Tile;
    // The colour of each tile that is one colour all over; the commonest such colour wins.
    std::vector<std::uint32_t> tileColor(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    std::vector<bool> isPlain(tileColor.size(), false);
    std::vector<std::pair<std::uint32_t, int>> counts;
    for (int row = 0; row < rows; ++row) {
        const int y0 = row * Tile;
        const int stripHeight = std::min(Tile, height - y0);
        glReadPixels(0, y0, width, stripHeight, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
        for (int column = 0; column < columns; ++column) {
            const int x0 = column * Tile;
            const int x1 = std::min(x0 + Tile, width);
            const std::uint32_t first = strip[static_cast<size_t>(x0)];
            bool isSame = true;
            for (int y = 0; y < stripHeight && isSame; ++y) {
                const std::uint32_t* line = strip.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
                for (int x = x0; x < x1; ++x)
                    if (line[x] != first) {
                        isSame = false;
                        break;
                    }
            }
            const size_t tile = static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
            if (!isSame) continue;
            isPlain[tile] = true;
            tileColor[tile] = first;
            auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == first; });
            if (it == counts.end()) counts.emplace_back(first, 1);
            else ++it->second;
        }
    }
    rects.clear();
    HasPlainColor = !counts.empty();
    if (!HasPlainColor) {
        rects.push_back({0, 0, width, height});
        return;
    }
    const std::uint32_t plain =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->first;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&plain);
    plainColor = glm::vec4(bytes[0], bytes[1], bytes[2], bytes[3]) / 255.0f;
    // Each row of tiles copies the span from its first to its last tile of other colours;
    // rows with the same span become one rectangle.
    for (int row = 0; row < rows; ++row) {
        int first = -1, last = -1;
        for (int column = 0; column < columns; ++column) {
            const size_t tile = static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
            if (isPlain[tile] && tileColor[tile] == plain) continue;
            if (first < 0) first = column;
            last = column;
        }
        if (first < 0) continue;
        const int x = first * Tile, y = row * Tile;
        const PixelRect rect{x, y, std::min((last + 1) * Tile, width) - x, std::min(y + Tile, height) - y};
        PixelRect* above = rects.empty() ? nullptr : &rects.back();
        if (above && above->x == rect.x && above->width == rect.width && above->y + above->height == rect.y)
            above->height += rect.height;
        else
            rects.push_back(rect);
    }
}

void GlKeptPicture::PutBack(GLuint target) {
    const int width = keptWidth, height = keptHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.Get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    if (HasPlainColor) {
        // A clear of the buffer itself: the caller's clear colour is never read back (a read
        // makes a browser's GL wait on the GPU) nor changed.
        glClearBufferfv(GL_COLOR, 0, glm::value_ptr(plainColor));
    }
    // Drawn, not blitted: a driver may copy a blit on the calling thread once the frame so far
    // is finished, where a draw joins the frame's other work.
    rectCorners.clear();
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    for (const PixelRect& r : rects)
        rectCorners.emplace_back(glm::vec2(static_cast<float>(r.x), static_cast<float>(r.y)) / size,
                                     glm::vec2(static_cast<float>(r.x + r.width), static_cast<float>(r.y + r.height)) / size);
    if (rectCorners.empty()) return;
    DrawRects(rectCorners);
}

// Draws the kept picture over each rectangle (corners as fractions of the picture).
void GlKeptPicture::DrawRects(const std::vector<glm::vec4>& corners) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    shader.Use();
    glUniform1i(textureUniform, 0);
    glUniform2i(originUniform, origin.x, origin.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.Get());
    glBindVertexArray(emptyArray.Get());
    for (size_t first = 0; first < corners.size(); first += PictureRectsPerCall) {
        const auto count = static_cast<GLsizei>(std::min<size_t>(PictureRectsPerCall, corners.size() - first));
        glUniform4fv(rectsUniform, count, glm::value_ptr(corners[first]));
        glDrawArrays(GL_TRIANGLES, 0, count * 6);
    }
    glDepthMask(GL_TRUE);
}

} // namespace Engine::Backend
