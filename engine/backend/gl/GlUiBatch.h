#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiDrawList.h"

namespace Engine::Backend {

class GlFontLayout;

// Which of the interface's two shaders draws a quad.
enum class GlUiQuadMode : std::uint8_t {
    Solid,        // the colour alone (plain rectangles with square corners: nothing to work out)
    Picture,      // the bound picture times the colour, rounded
    Glyph,        // coverage from the bound font atlas times the colour
    RoundedSolid, // the colour alone, rounded
};

// One corner of a quad, as the interface shaders read it.
struct GlUiVertex {
    glm::vec2 position;  // screen pixels, bottom-left origin
    glm::vec2 texCoord;  // 0..1 for pictures (rows from the top), texels for a font atlas
    std::uint8_t color[4];
    glm::vec2 shapeOffset; // from the centre of the rounded shape the quad belongs to
    glm::vec2 shapeHalfSize;
    float cornerRadius;
};

// The frame's interface as vertices, cut into few draw calls. Quads that need the same shader
// and texture share a call; a quad may join an earlier call instead of the last one when
// nothing drawn after that call overlaps it, so a column of buttons with labels is two calls
// (the buttons, then the labels), not two per button. Overlapping quads keep their order.
// Knows nothing of GL beyond the texture names it is handed, and keeps its storage between
// frames.
class GlUiBatch {
public:
    struct DrawCall {
        GlUiQuadMode mode = GlUiQuadMode::Picture;
        unsigned texture = 0;
        int firstQuad = 0;
        int quadCount = 0;
        UiRect bounds; // of every quad in the call
    };

    void Clear();
    // An image item: a plain or rounded rectangle, a sprite, a nine-slice panel, a fill.
    // Texture 0 draws it in its colour alone.
    void AddImage(const UiDrawItem& item, unsigned texture);
    // The glyphs of a laid-out label, read from the atlas texture of the font it was laid out in.
    void AddText(const GlFontLayout& layout, unsigned atlasTexture);
    // Puts each call's quads together; call after the last Add and before reading.
    void Finish();

    const std::vector<GlUiVertex>& Vertices() const { return vertices; }
    const std::vector<DrawCall>& DrawCalls() const { return calls; }
    int QuadCount() const { return static_cast<int>(quadCalls.size()); }

    // How far back a quad looks for a call to join; bounds the cost of a busy screen.
    static constexpr int MaxLookBack = 8;

private:
    struct Shape {
        glm::vec2 center;
        glm::vec2 halfSize;
        float radius;
    };
    int CallFor(GlUiQuadMode mode, unsigned texture, const UiRect& rect);
    void AddQuad(int call, glm::vec2 min, glm::vec2 max, glm::vec2 texMin, glm::vec2 texMax, glm::vec4 color,
                 const Shape& shape);

    std::vector<GlUiVertex> staged; // in the order quads were added
    std::vector<int> quadCalls;     // the call of each staged quad
    std::vector<int> nextSlot;      // scratch for Finish
    std::vector<GlUiVertex> vertices;
    std::vector<DrawCall> calls;
};

} // namespace Engine::Backend
