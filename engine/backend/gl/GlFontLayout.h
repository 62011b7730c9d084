#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Alignment.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::Backend {

class GlFont;

// One glyph placed on screen: its quad in pixels (bottom-left origin) and its texels in the
// font atlas. The atlas rows run from the top, so atlasMin is the texel at the quad's top-left
// corner and atlasMax the one at its bottom-right.
struct GlFontQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 atlasMin{0.0f};
    glm::vec2 atlasMax{0.0f};
    glm::vec4 color{1.0f};
};

// Lays a label's coloured runs out inside its rectangle: lines break at '\n' and, where a line
// would run past the rectangle's width, after the last space before that point (a single word
// wider than the rectangle is broken between letters). Lines are aligned horizontally one by
// one and the block as a whole vertically; text taller than its rectangle overflows it rather
// than losing lines. Scratch storage is kept between calls so a steady frame allocates nothing.
class GlFontLayout {
public:
    struct Line {
        float width = 0.0f;
        int firstQuad = 0;
        int quadCount = 0;
    };

    void Layout(GlFont& font, const std::vector<TextRun>& runs, float lineHeight, const UiRect& rect,
                Alignment alignment);

    const std::vector<GlFontQuad>& Quads() const { return quads; }
    const std::vector<Line>& Lines() const { return lines; }
    // The whole-pixel line height of the text, and the size its glyphs were rasterised at
    // (see GlFont::RasterSizeFor); quads are scaled by the ratio of the two.
    int PixelSize() const { return pixelSize; }
    int RasterSize() const { return rasterSize; }

private:
    struct Character {
        char32_t codepoint;
        int colorIndex;
    };
    struct LineSpan {
        int begin;
        int end; // one past the last character drawn on the line
        float width;
    };

    void BreakLines(GlFont& font, float maxWidth);

    std::vector<Character> characters;
    std::vector<glm::vec4> colors;
    std::vector<LineSpan> spans;
    std::vector<GlFontQuad> quads;
    std::vector<Line> lines;
    int pixelSize = 0;
    int rasterSize = 0;
};

} // namespace Engine::Backend
