#include "engine/backend/gl/GlFontLayout.h"

#include <cmath>
#include <string_view>

#include "engine/backend/gl/GlFont.h"

namespace Engine::Backend {

namespace {

bool IsSpace(char32_t codepoint) { return codepoint == U' ' || codepoint == U'\t'; }

// Room for rounding in the widths, so text that exactly fits its rectangle stays on one line.
constexpr float WrapSlack = 0.01f;

} // namespace

void GlFontLayout::Layout(GlFont& font, const std::vector<TextRun>& runs, float lineHeight, const UiRect& rect,
                          Alignment alignment) {
    characters.clear();
    colors.clear();
    spans.clear();
    quads.clear();
    lines.clear();
    pixelSize = GlFont::PixelSizeFor(lineHeight);
    rasterSize = GlFont::RasterSizeFor(pixelSize);
    if (!font.IsLoaded()) return;
    // Laid out at the raster size in a rectangle as much larger, then scaled back into the real
    // one about its corner; at an exact size the scale is 1 and glyphs stay on whole pixels.
    const float scale = static_cast<float>(pixelSize) / static_cast<float>(rasterSize);
    const UiRect box{rect.min, rect.min + rect.Size() / scale};
    auto toScreen = [&](glm::vec2 at) { return scale == 1.0f ? at : rect.min + (at - rect.min) * scale; };

    for (const TextRun& run : runs) {
        int colorIndex = static_cast<int>(colors.size());
        colors.push_back(run.color);
        std::string_view text = run.text;
        size_t at = 0;
        while (at < text.size()) {
            char32_t codepoint = GlFont::DecodeUtf8(text, at);
            if (codepoint == U'\r') continue;
            characters.push_back({codepoint, colorIndex});
        }
    }

    BreakLines(font, box.Size().x);

    const float size = static_cast<float>(rasterSize);
    const float ascent = font.Ascent(rasterSize);
    const float blockHeight = size * static_cast<float>(spans.size());
    const float top = box.max.y - (box.Size().y - blockHeight) * AlignmentFromTop(alignment);
    const float alignX = AlignmentX(alignment);

    for (size_t lineIndex = 0; lineIndex < spans.size(); ++lineIndex) {
        const LineSpan& span = spans[lineIndex];
        Line line;
        line.width = span.width * scale;
        line.firstQuad = static_cast<int>(quads.size());
        // Whole pixels for the pen's start and the baseline keep every glyph on texel centres.
        float startX = std::round(box.min.x + (box.Size().x - span.width) * alignX);
        float baseline = std::round(top - ascent - size * static_cast<float>(lineIndex));
        float pen = 0.0f;
        int previous = 0;
        for (int i = span.begin; i < span.end; ++i) {
            const Character& character = characters[static_cast<size_t>(i)];
            const GlFontGlyph& glyph = font.Glyph(character.codepoint, rasterSize);
            pen += font.Kerning(previous, glyph.glyphIndex, rasterSize);
            previous = glyph.glyphIndex;
            if (glyph.HasBitmap()) {
                GlFontQuad quad;
                quad.min = {startX + std::round(pen) + static_cast<float>(glyph.offsetX),
                            baseline + static_cast<float>(glyph.offsetY)};
                quad.max = toScreen(quad.min + glm::vec2(static_cast<float>(glyph.width), static_cast<float>(glyph.height)));
                quad.min = toScreen(quad.min);
                quad.atlasMin = {static_cast<float>(glyph.atlasX), static_cast<float>(glyph.atlasY)};
                quad.atlasMax = quad.atlasMin + glm::vec2(static_cast<float>(glyph.width), static_cast<float>(glyph.height));
                quad.color = colors[static_cast<size_t>(character.colorIndex)];
                quads.push_back(quad);
            }
            pen += glyph.advance;
        }
        line.quadCount = static_cast<int>(quads.size()) - line.firstQuad;
        lines.push_back(line);
    }
}

void GlFontLayout::BreakLines(GlFont& font, float maxWidth) {
    const bool isWrapping = maxWidth > 0.0f;
    const int count = static_cast<int>(characters.size());
    int lineBegin = 0;
    float pen = 0.0f;
    float inkWidth = 0.0f;   // width up to the end of the last non-space character
    int previous = 0;
    int breakAt = -1;        // first space of the last run of spaces on this line
    float widthAtBreak = 0.0f;

    auto startLine = [&](int at) {
        lineBegin = at;
        pen = inkWidth = widthAtBreak = 0.0f;
        previous = 0;
        breakAt = -1;
    };

    int i = 0;
    while (i < count) {
        char32_t codepoint = characters[static_cast<size_t>(i)].codepoint;
        if (codepoint == U'\n') {
            spans.push_back({lineBegin, i, inkWidth});
            startLine(++i);
            continue;
        }
        const GlFontGlyph& glyph = font.Glyph(codepoint, rasterSize);
        float advance = font.Kerning(previous, glyph.glyphIndex, rasterSize) + glyph.advance;
        bool isSpace = IsSpace(codepoint);
        if (isWrapping && !isSpace && i > lineBegin && pen + advance > maxWidth + WrapSlack) {
            if (breakAt >= lineBegin) {
                spans.push_back({lineBegin, breakAt, widthAtBreak});
                int next = breakAt;
                while (next < count && IsSpace(characters[static_cast<size_t>(next)].codepoint)) ++next;
                startLine(next);
                // The word that did not fit starts the new line: measure it again from its start.
                i = next;
            } else {
                spans.push_back({lineBegin, i, inkWidth});
                startLine(i);
            }
            continue;
        }
        if (isSpace && i > lineBegin && (!IsSpace(characters[static_cast<size_t>(i - 1)].codepoint))) {
            breakAt = i;
            widthAtBreak = inkWidth;
        }
        pen += advance;
        if (!isSpace) inkWidth = pen;
        previous = glyph.glyphIndex;
        ++i;
    }
    spans.push_back({lineBegin, count, inkWidth});
}

} // namespace Engine::Backend
