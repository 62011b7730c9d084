#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiDrawList.h"

namespace Engine::Backend {

class GlFontLayout;

// How the interface shader colours a quad.
enum class GlUiQuadMode : std::uint8_t {
    Textured = 0, // the bound picture (a white texel for plain rectangles) times the colour
    Glyph = 1,    // coverage from the font atlas times the colour
    BoldGlyph = 2, // the same from the bold face's atlas
};

// One corner of a quad, as the interface shader reads it.
struct GlUiVertex {
    glm::vec2 position;  // screen pixels, bottom-left origin
    glm::vec2 texCoord;  // 0..1 for pictures (rows from the top), texels for the font atlas
    std::uint8_t color[4];
    glm::vec2 shapeOffset; // from the centre of the rounded shape the quad belongs to
    glm::vec2 shapeHalfSize;
    float cornerRadius;    // 0: square corners
    float mode;            // a GlUiQuadMode
};

// The frame's interface as vertices, in draw order, cut into as few draw calls as the pictures
// allow: a call ends only where the next quad needs a different picture, and text never needs
// one, so a screen of labels over one panel style is a single call. Knows nothing of GL beyond
// the texture names it is handed, and keeps its storage between frames.
class GlUiBatch {
public:
    struct DrawCall {
        unsigned texture = 0; // picture texture for quads that use one (0: none needed yet)
        bool isTextureFixed = false; // whether a quad of this call samples `texture`
        int firstQuad = 0;
        int quadCount = 0;
    };

    void Clear();
    // An image item: a plain or rounded rectangle, a sprite, a nine-slice panel, a fill.
    void AddImage(const UiDrawItem& item, unsigned texture);
    // The glyphs of a laid-out label, from the regular or the bold atlas.
    void AddText(const GlFontLayout& layout, GlUiQuadMode mode = GlUiQuadMode::Glyph);

    const std::vector<GlUiVertex>& Vertices() const { return vertices; }
    const std::vector<DrawCall>& DrawCalls() const { return calls; }
    int QuadCount() const { return static_cast<int>(vertices.size() / 4); }

private:
    struct Shape {
        glm::vec2 center;
        glm::vec2 halfSize;
        float radius;
    };
    void UseTexture(unsigned texture);
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 texMin, glm::vec2 texMax, glm::vec4 color, const Shape& shape,
                 GlUiQuadMode mode);

    std::vector<GlUiVertex> vertices;
    std::vector<DrawCall> calls;
};

} // namespace Engine::Backend
